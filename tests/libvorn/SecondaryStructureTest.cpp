// The helices and strands both readers keep: the residues that PDB HELIX
// and SHEET records and mmCIF _struct_conf and _struct_sheet_range rows
// name, turns and unreadable records left out without failing the read.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/ProteinStructure.h"

namespace {

using vorn::SecondaryStructureRange;

// "H A 12 A 20A": kind, first chain and residue, last chain and residue.
std::vector<std::string> described(const vorn::ProteinStructure& structure) {
  std::vector<std::string> lines;
  // The lines keep the order in which the structure holds its ranges, so the comparisons below
  // check order as well as content.
  for (const SecondaryStructureRange& range : structure.getSecondaryStructure()) {
    // Whatever is not a helix prints as "E", so a turn that slipped through would show up as an
    // extra strand.
    lines.push_back(std::string(range.kind == SecondaryStructureRange::Kind::HELIX ? "H" : "E") +
                    " " + range.firstChain + " " + range.firstResidue + " " + range.lastChain +
                    " " + range.lastResidue);
  }
  return lines;
}

// The one atom that follows the records of each case. It gives the reader a coordinate to reach
// after them, so an atom count of 1 shows that a skipped record did not end the read.
const std::string ATOM =
    "ATOM      1  CA  ALA A  12      11.104   6.134  -6.504  1.00  0.00           C\n";

struct PdbCase {
  std::string records;
  std::vector<std::string> expected;
};

// The records are laid out in fixed columns, not split at blanks. In "THR C1004" chain and number
// touch, yet they must come out as "C 1004"; in "-3A" and "105B" the letter right after the number
// is the insertion code and stays part of the residue's name. The residues named at the end of the
// second SHEET record, after the strand's own two ends, add no range.
TEST(SecondaryStructure, PdbHelixAndSheetRecords) {
  const std::vector<PdbCase> cases = {
      {"HELIX    1   1 ALA A   12  GLY A   20  1                                   9\n",
       {"H A 12 A 20"}},
      {"HELIX    2   2 SER B   -3A LYS B  105B 5\n", {"H B -3A B 105B"}},
      {"SHEET    1   A 2 LYS A  13  VAL A  17  0\n"
       "SHEET    2   A 2 THR C1004  ILE C1010 -1  N  ILE C1010   O  LYS A  13\n",
       {"E A 13 A 17", "E C 1004 C 1010"}},
      // Too short to name both ends, or no residue numbers: skipped.
      {"HELIX    1   1 ALA A   12  GLY\n", {}},
      {"SHEET    1   A 2 LYS A        VAL A       0\n", {}},
  };
  for (const PdbCase& c : cases) {
    std::istringstream input(c.records + ATOM + "END\n");
    std::unique_ptr<vorn::ProteinStructure> structure =
        vorn::BrookhavenPDBParser().getStructure(input, "x.pdb", vorn::DefaultSelector());
    EXPECT_EQ(described(*structure), c.expected) << c.records;
    EXPECT_EQ(structure->getNumberOfAtoms(), 1u) << c.records;
  }
}

// These rows have no author columns and name only residue 1, so the ranges expected below can come
// only from the tables of each case.
const std::string ATOM_SITE = R"(loop_
_atom_site.group_PDB
_atom_site.id
_atom_site.label_atom_id
_atom_site.label_comp_id
_atom_site.label_asym_id
_atom_site.label_seq_id
_atom_site.Cartn_x
_atom_site.Cartn_y
_atom_site.Cartn_z
ATOM 1 CA ALA A 1 0 0 0
)";

struct MmcifCase {
  std::string tables;
  std::vector<std::string> expected;
};

// Author names win over label names: HELX_P1 runs from label A 1 to A 9 but is kept as H 101 to H
// 109A, the insertion code "A" appended and "?" adding nothing. HELX_P2 has "." for its author
// names and falls back to label A 20 to A 25. The sheet range is written as single items instead
// of a loop, and its quoted chain name loses only the quotes.
TEST(SecondaryStructure, MmcifConformationsAndSheetRanges) {
  const std::vector<MmcifCase> cases = {
      {R"(loop_
_struct_conf.conf_type_id
_struct_conf.id
_struct_conf.beg_label_asym_id
_struct_conf.beg_label_seq_id
_struct_conf.beg_auth_asym_id
_struct_conf.beg_auth_seq_id
_struct_conf.pdbx_beg_PDB_ins_code
_struct_conf.end_label_asym_id
_struct_conf.end_label_seq_id
_struct_conf.end_auth_asym_id
_struct_conf.end_auth_seq_id
_struct_conf.pdbx_end_PDB_ins_code
HELX_P HELX_P1 A 1 H 101 ? A 9 H 109 A
TURN_P TURN_P1 A 10 H 110 ? A 12 H 112 ?
HELX_P HELX_P2 A 20 . . ? A 25 . . ?
)",
       {"H H 101 H 109A", "H A 20 A 25"}},
      {R"(_struct_sheet_range.sheet_id A
_struct_sheet_range.id 1
_struct_sheet_range.beg_auth_asym_id '<b>'
_struct_sheet_range.beg_auth_seq_id 3
_struct_sheet_range.end_auth_asym_id '<b>'
_struct_sheet_range.end_auth_seq_id 7
)",
       {"E <b> 3 <b> 7"}},
      // No id column (the lookup's key) or no residues: nothing kept, and
      // the read goes on.
      {"_struct_conf.conf_type_id HELX_P\n_struct_conf.beg_auth_seq_id 1\n", {}},
      {"_struct_conf.id H1\n_struct_conf.conf_type_id HELX_P\n", {}},
  };
  for (const MmcifCase& c : cases) {
    // The table comes before the atoms, so the reader must get past it, kept or not, to find the
    // one atom counted below.
    std::istringstream input("data_x\n" + c.tables + "#\n" + ATOM_SITE);
    std::unique_ptr<vorn::ProteinStructure> structure =
        vorn::MmcifParser().getStructure(input, "x.cif", vorn::DefaultSelector());
    EXPECT_EQ(described(*structure), c.expected) << c.tables;
    EXPECT_EQ(structure->getNumberOfAtoms(), 1u) << c.tables;
  }
}

TEST(SecondaryStructure, CopiedWithTheStructure) {
  vorn::ProteinStructure structure("x");
  // The range is added by hand to a structure without models, so the copy can have it only from
  // the list itself, not from any residues.
  structure.addSecondaryStructure({SecondaryStructureRange::Kind::HELIX, "A", "1", "A", "9"});
  vorn::ProteinStructure copy(structure);
  EXPECT_EQ(described(copy), std::vector<std::string>{"H A 1 A 9"});
}

}  // namespace
