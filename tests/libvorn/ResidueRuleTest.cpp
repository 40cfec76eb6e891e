// The residue rules of both readers: the polymer rule takes modified and
// D-amino acids in their chain's place and leaves ligands, waters and
// residues after a chain's end out; the standard rule keeps today's tree and
// lists what the polymer rule would add. PDB and mmCIF twins agree.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/Chain.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/Model.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/ResidueKinds.h"
#include "libvorn/StructureFormat.h"
#include "libvorn/exceptions/ExistenceError.h"
#include "libvorn/exceptions/ParserError.h"

using namespace vorn;

namespace {

const std::string FIXTURES = std::string(TRACEFIT_SOURCE_DIR) + "/tests/fixtures/reader/";
const std::string RESIDUES = std::string(TRACEFIT_SOURCE_DIR) + "/../shared/residues/";

using Names = std::vector<std::string>;

// Each chain of the default model as "A:1 ALA,2 GLY".
Names chainsOf(const ProteinStructure& structure) {
  Names chains;
  for (const Chain& chain : structure.getDefaultModel()) {
    std::string text = chain.getIdentifier() + ":";
    for (const Residue& residue : chain) {
      text += (text.back() == ':' ? "" : ",") + residue.getIdentifier() + " " + residue.getName();
    }
    chains.push_back(text);
  }
  return chains;
}

Names labelsOf(const StructureParser& parser) {
  Names labels;
  for (const ResidueLabel& label : parser.getPolymerOnlyResidues()) {
    labels.push_back(label.model + " " + label.chain + " " + label.number + " " + label.name);
  }
  return labels;
}

template <class Parser>
std::unique_ptr<ProteinStructure> readWith(Parser& parser, ResidueRule rule,
                                           const std::string& path) {
  parser.setResidueRule(rule);
  return parser.getStructure(path, DefaultSelector());
}

}  // namespace

// The fixture holds in chain A a modified residue unknown to residue tables
// (BP5) and a phosphoserine (SEP) as HETATM records; chain B opens with a
// D-alanine before its ATOM records and ends with a far ligand (LIG); after
// the TER records a ligand with backbone atom names sits right beside chain
// A's end (XYZ); chain C is a D-peptide of HETATM records only, chain D a
// lone D-alanine. The mmCIF twin marks the rows outside any polymer by
// label_seq_id "." instead of TER records.
TEST(ResidueRule, PolymerTakesAminoAcidsOfEveryRecordInTheirPlace) {
  const Names polymer = {"A:1 ALA,2 GLY,3 BP5,4 SEP,5 ALA", "B:1 DAL,2 GLY,3 ALA",
                         "C:1 DAL,2 DLE,3 DAL"};
  const Names standard = {"A:1 ALA,2 GLY,5 ALA", "B:2 GLY,3 ALA"};
  const std::string model[] = {"0", "1"};
  int twin = 0;
  for (const std::string name : {"modified.pdb", "modified.cif"}) {
    const Names added = {model[twin] + " A 3 BP5", model[twin] + " A 4 SEP",
                         model[twin] + " B 1 DAL", model[twin] + " C 1 DAL",
                         model[twin] + " C 2 DLE", model[twin] + " C 3 DAL"};
    twin++;
    BrookhavenPDBParser pdb;
    MmcifParser mmcif;
    StructureParser& parser = name == "modified.pdb" ? static_cast<StructureParser&>(pdb)
                                                     : static_cast<StructureParser&>(mmcif);
    const std::string path = FIXTURES + name;
    auto wide = readWith(parser, ResidueRule::POLYMER, path);
    EXPECT_EQ(chainsOf(*wide), polymer) << name;
    EXPECT_EQ(labelsOf(parser), added) << name;
    // The residues taken are whole: every atom of the modified residue.
    EXPECT_EQ(wide->getDefaultModel()["A"]["3"].getAtomIdentifiers(),
              (Names{"N", "CA", "C", "O", "C1X"}))
        << name;
    wide->select(CASelector());
    EXPECT_EQ(wide->getNumberOfAtoms(), 11u) << name;

    auto narrow = readWith(parser, ResidueRule::STANDARD, path);
    EXPECT_EQ(chainsOf(*narrow), standard) << name;
    EXPECT_EQ(labelsOf(parser), added) << name;
  }
}

// Taking a residue of unknown name rests on its backbone and a bonded
// neighbour; the neighbour may itself be one taken that way.
TEST(ResidueRule, UnknownResiduesNeedTheirBackboneNextToTheChain) {
  auto pdbLine = [](int serial, const std::string& record, const std::string& atom,
                    const std::string& residue, int number, double x) {
    char line[128];
    std::snprintf(
        line, sizeof line, "%-6s%5d  %-3s %3s A%4d    %8.3f%8.3f%8.3f  1.00 20.00           %c  ",
        record.c_str(), serial, atom.c_str(), residue.c_str(), number, x, 0.0, 0.0, atom[0]);
    return std::string(line) + "\n";
  };
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, double>> residues;  // name, C-alpha x
    Names atoms;
    Names expected;
  };
  const Case cases[] = {
      {"two unknown in a row",
       {{"ALA", 0}, {"XA1", 3.8}, {"XA2", 7.6}, {"ALA", 11.4}},
       {"N", "CA", "C"},
       {"A:1 ALA,2 XA1,3 XA2,4 ALA"}},
      {"too far from both neighbours",
       {{"ALA", 0}, {"XA1", 4.4}, {"ALA", 8.8}},
       {"N", "CA", "C"},
       {"A:1 ALA,3 ALA"}},
      {"just within reach", {{"ALA", 0}, {"XA1", 4.3}}, {"N", "CA", "C"}, {"A:1 ALA,2 XA1"}},
      {"no N atom", {{"ALA", 0}, {"XA1", 3.8}}, {"CA", "C"}, {"A:1 ALA"}},
      {"a known ligand with backbone names",
       {{"ALA", 0}, {"NAG", 3.8}},
       {"N", "CA", "C"},
       {"A:1 ALA"}},
  };
  for (const Case& c : cases) {
    std::string text;
    int serial = 1, number = 1;
    for (const auto& residue : c.residues) {
      const bool standard = residue.first == "ALA";
      for (const std::string& atom : c.atoms) {
        const double x = residue.second + (atom == "N" ? -1.2 : atom == "C" ? 1.2 : 0.0);
        text += pdbLine(serial++, standard ? "ATOM" : "HETATM", atom, residue.first, number, x);
      }
      number++;
    }
    std::istringstream input(text);
    BrookhavenPDBParser parser;
    parser.setResidueRule(ResidueRule::POLYMER);
    EXPECT_EQ(chainsOf(*parser.getStructure(input, "case.pdb", DefaultSelector())), c.expected)
        << c.label;
  }
}

// The file's own dictionary names amino acids no table knows; a residue
// outside every polymer stays out whatever its name.
TEST(ResidueRule, MmcifDictionaryAndPolymerMembershipDecide) {
  const std::string head =
      "data_x\nloop_\n_atom_site.group_PDB\n_atom_site.label_atom_id\n"
      "_atom_site.label_comp_id\n_atom_site.label_asym_id\n_atom_site.label_seq_id\n"
      "_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n"
      "ATOM CA ALA A 1 0 0 0\n"
      "HETATM CA ZZZ A 2 3.8 0 0\n"
      "HETATM CA DAL A . 7.6 0 0\n";
  const std::string dictionary = "loop_\n_chem_comp.id\n_chem_comp.type\nZZZ 'D-peptide linking'\n";
  MmcifParser parser;
  parser.setResidueRule(ResidueRule::POLYMER);
  for (const bool known : {false, true}) {
    std::istringstream input(head + (known ? dictionary : ""));
    auto structure = parser.getStructure(input, "x.cif", DefaultSelector());
    EXPECT_EQ(chainsOf(*structure), known ? Names{"A:1 ALA,2 ZZZ"} : Names{"A:1 ALA"});
  }
  EXPECT_TRUE(isPeptideLinking("L-PEPTIDE LINKING"));
  EXPECT_TRUE(isPeptideLinking("peptide linking"));
  EXPECT_FALSE(isPeptideLinking("L-peptide NH3 amino terminus"));
  EXPECT_FALSE(isPeptideLinking("non-polymer"));
  EXPECT_EQ(tabulatedKind("DAL"), TabulatedKind::AMINO_ACID);
  EXPECT_EQ(tabulatedKind("HOH"), TabulatedKind::OTHER);
  EXPECT_EQ(tabulatedKind("BP5"), TabulatedKind::UNKNOWN);
}

// Records the standard rule never read cannot fail its reading; under the
// polymer rule they are read as strictly as ATOM records.
TEST(ResidueRule, DamagedHeteroRecordsFailOnlyThePolymerRule) {
  const std::string text =
      "ATOM      1  CA  ALA A   1       0.000   0.000   0.000  1.00 20.00           C  \n"
      "HETATM    2  CA  SEP A   2       3.800   0.0x0   0.000  1.00 20.00           C  \n"
      "HETATM    3  CA  SEP A   3       7.6\n";
  BrookhavenPDBParser parser;
  std::istringstream standard(text);
  EXPECT_EQ(chainsOf(*parser.getStructure(standard, "x.pdb", DefaultSelector())), Names{"A:1 ALA"});
  EXPECT_TRUE(parser.getPolymerOnlyResidues().empty());
  parser.setResidueRule(ResidueRule::POLYMER);
  std::istringstream polymer(text);
  try {
    parser.getStructure(polymer, "x.pdb", DefaultSelector());
    FAIL() << "a damaged record read under the polymer rule";
  } catch (const ParserError& error) {
    EXPECT_EQ(std::string(error.what()), "Invalid coordinate: x.pdb on line: 1");
  }
}

// Residues put in a chain's middle are found again by identifier, past the
// length where the chain looks them up in a table.
TEST(ResidueRule, ChainsTakeResiduesInTheirMiddle) {
  Chain chain("A");
  std::vector<std::shared_ptr<Residue>> residues;
  for (int k = 0; k < 20; k += 2) {
    residues.push_back(std::make_shared<Residue>(std::to_string(k)));
    chain.addResidue(residues.back());
  }
  for (int k = 1; k < 20; k += 2) {
    chain.insertResidueAfter(residues[k / 2].get(), std::make_shared<Residue>(std::to_string(k)));
  }
  chain.insertResidueAfter(nullptr, std::make_shared<Residue>("-1"));
  Names identifiers;
  for (const Residue& residue : chain) identifiers.push_back(residue.getIdentifier());
  ASSERT_EQ(identifiers.size(), 21u);
  EXPECT_EQ(identifiers.front(), "-1");
  for (int k = 0; k < 20; k++) EXPECT_EQ(identifiers[k + 1], std::to_string(k));
  EXPECT_TRUE(chain.holdsResidue("17"));
  EXPECT_FALSE(chain.holdsResidue("20"));
  EXPECT_THROW(chain.insertResidueAfter(nullptr, std::make_shared<Residue>("7")), ExistenceError);
}

// Compression is told by content for both formats, both ways.
TEST(ResidueRule, CompressionIsToldByContentInBothFormats) {
  const Names standard = {"A:1 ALA,2 GLY,5 ALA", "B:2 GLY,3 ALA"};
  for (const std::string name : {"plain_named.cif.gz", "compressed_named.cif"}) {
    EXPECT_EQ(detectStructureFormat(FIXTURES + name), StructureFormat::MMCIF) << name;
    MmcifParser parser;
    EXPECT_EQ(chainsOf(*parser.getStructure(FIXTURES + name)), standard) << name;
  }
  for (const std::string name : {"plain_named.pdb.gz", "compressed_named.pdb"}) {
    EXPECT_EQ(detectStructureFormat(FIXTURES + name), StructureFormat::PDB) << name;
  }
}

// D-ubiquitin (chain B) of a racemic crystal: every residue of both chains
// that the file models (chain B ends at 74), no gap along either.
TEST(ResidueRule, RacemicUbiquitinIsWhole) {
  const std::string path = RESIDUES + "5gob.pdb";
  if (!std::ifstream(path)) GTEST_SKIP() << "no " << path;
  BrookhavenPDBParser parser;
  auto structure = readWith(parser, ResidueRule::POLYMER, path);
  structure->select(CASelector());
  for (const auto& [chain, length] : {std::pair<std::string, size_t>{"A", 76}, {"B", 74}}) {
    const Chain& residues = structure->getDefaultModel()[chain];
    EXPECT_EQ(residues.getNumberOfResidues(), length) << chain;
    std::vector<std::array<double, 3>> trace = residues.getAtomicCoordinates<double>();
    ASSERT_EQ(trace.size(), length) << chain;
    for (size_t k = 1; k < trace.size(); k++) {
      const double dx = trace[k][0] - trace[k - 1][0], dy = trace[k][1] - trace[k - 1][1],
                   dz = trace[k][2] - trace[k - 1][2];
      EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), 4.3) << chain << " " << k;
    }
    Names numbers = residues.getResidueIdentifiers();
    for (size_t k = 0; k < numbers.size(); k++) EXPECT_EQ(numbers[k], std::to_string(k + 1));
  }
  EXPECT_EQ(parser.getPolymerOnlyResidues().size(), 70u);
  auto standard = readWith(parser, ResidueRule::STANDARD, path);
  EXPECT_EQ(standard->getDefaultModel()["B"].getNumberOfResidues(), 4u);
  EXPECT_EQ(parser.getPolymerOnlyResidues().size(), 70u);
  EXPECT_EQ(parser.getPolymerOnlyResidues().front(), (ResidueLabel{"0", "B", "1", "DNE"}));
}
