// The ATOM line that an atom writes of itself, and the round trip: reading
// lines written by formatPDBLine gives back the same atoms.

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/Chain.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/Model.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/exceptions/ParserError.h"

using namespace vorn;
namespace fs = boost::filesystem;

namespace {

// An atom inside a residue inside a chain, as formatPDBLine needs it.
struct PlacedAtom {
  // The residue is named and hung into the chain before the atom is added to it, so the finished
  // line can draw on all three levels: chain identifier, residue identifier and name, atom name.
  PlacedAtom(const std::string& chain_id, const std::string& residue_id,
             const std::string& residue_name, const std::string& atom_name)
      : chain(std::make_shared<Chain>(chain_id)),
        residue(std::make_shared<Residue>(residue_id)),
        atom(std::make_shared<Atom>(atom_name)) {
    residue->setName(residue_name, 'X', "");
    chain->addResidue(residue);
    residue->addAtom(atom);
  }
  // All three levels are owned here. Chain and residue therefore stay alive as long as the
  // PlacedAtom does, and a test may go through `atom` alone without losing the parents whose
  // fields the line shows.
  std::shared_ptr<Chain> chain;
  std::shared_ptr<Residue> residue;
  std::shared_ptr<Atom> atom;
};

// Returns an atom named CA in chain A with every numeric field set, so a test changes just the
// field it is about. The values are exact in binary (1.5, -2.25, 10, 20.5), which keeps rounding
// out of the expected lines. Returning by value is harmless because the members are shared
// pointers to the same objects.
PlacedAtom exampleAtom(const std::string& residue_id, const std::string& residue_name) {
  PlacedAtom placed("A", residue_id, residue_name, "CA");
  placed.atom->setSerialNumber(1);
  placed.atom->setAtomicCoordinate<double>(1.5, -2.25, 10);
  placed.atom->setOccupancy(1);
  placed.atom->setTemperatureFactor(20.5f);
  placed.atom->setChemicalElementSymbol("C");
  return placed;
}

}  // namespace

TEST(FormatPDBLineTest, WritesTheStandardColumns) {
  PlacedAtom plain = exampleAtom("1", "ALA");
  EXPECT_EQ(plain.atom->formatPDBLine(),
            "ATOM      1  CA  ALA A   1       1.500  -2.250  10.000  1.00 20.50           C  ");

  // The number 52 ends in column 26 and its insertion code A fills column 27, while the alternate
  // location B sits in column 17, directly before the residue name: "BLYS".
  PlacedAtom alternate = exampleAtom("52A", "LYS");
  alternate.atom->setSerialNumber(12);
  alternate.atom->setAlternateLocation('B');
  alternate.atom->setOccupancy(0.5f);
  EXPECT_EQ(alternate.atom->formatPDBLine(),
            "ATOM     12  CA BLYS A  52A      1.500  -2.250  10.000  0.50 20.50           C  ");
}

TEST(FormatPDBLineTest, InsertionCodeTakesColumn27AndXStillEndsInColumn38) {
  struct Case {
    std::string residue_id;
    std::string columns_23_to_27;
  };
  // The number is right-aligned in columns 23-26, and column 27 holds an upper-case letter that
  // follows it or else a blank. "7Z" splits into "   7" and "Z". The lower-case letter of "9a" is
  // not split off: the whole identifier goes into the four columns as "  9a", and column 27 stays
  // blank.
  for (const Case& c : std::vector<Case>{{"100", " 100 "},
                                         {"100B", " 100B"},
                                         {"-12", " -12 "},
                                         {"7Z", "   7Z"},
                                         {"9a", "  9a "}}) {
    // The temporary PlacedAtom lives until the end of this statement, and the line is copied into
    // a string of its own before the parents go away.
    const std::string line = exampleAtom(c.residue_id, "ALA").atom->formatPDBLine();
    // substr counts from zero, so offset 22 is column 23, and offset 30 below is column 31.
    EXPECT_EQ(line.substr(22, 5), c.columns_23_to_27) << c.residue_id;
    EXPECT_EQ(line.substr(30, 8), "   1.500") << c.residue_id;
    EXPECT_EQ(line.size(), 80u) << c.residue_id;
  }
}

// Readers take a four-character name from columns 13-16 and a two-letter
// element from columns 77-78: written from column 14 or 78 they would run
// into the alternate location and the charge.
TEST(FormatPDBLineTest, LongNamesAndTwoLetterElementsKeepTheirColumns) {
  PlacedAtom hydrogen = exampleAtom("7", "ASN");
  hydrogen.atom->setIdentifier("HD21");
  hydrogen.atom->setChemicalElementSymbol("H");
  EXPECT_EQ(hydrogen.atom->formatPDBLine(),
            "ATOM      1 HD21 ASN A   7       1.500  -2.250  10.000  1.00 20.50           H  ");
  hydrogen.atom->setAlternateLocation('B');
  // Offsets 12 to 16 are columns 13-17: the name fills its four columns and the alternate location
  // follows with no blank between.
  EXPECT_EQ(hydrogen.atom->formatPDBLine().substr(12, 5), "HD21B");

  // A two-letter element does not pull the atom name to the left: FE as a name still starts in
  // column 14, while FE as an element fills columns 77-78 and the charge 79-80.
  PlacedAtom iron = exampleAtom("1", "HEM");
  iron.atom->setIdentifier("FE");
  iron.atom->setChemicalElementSymbol("FE");
  iron.atom->setCharge("2+");
  EXPECT_EQ(iron.atom->formatPDBLine(),
            "ATOM      1  FE  HEM A   1       1.500  -2.250  10.000  1.00 20.50          FE2+");
}

// Serial number, occupancy and temperature factor come out as zero, and the unset element, charge,
// alternate location and empty residue name as blanks. The coordinates show the rounding to three
// decimals: -0.0004 keeps its sign as -0.000, and -999.9995 becomes -1000.000. A number wider than
// eight characters is written whole, so 12345.679 takes nine and shifts what follows.
TEST(FormatPDBLineTest, AtomBuiltFromANameAloneUsesItsInitialValues) {
  PlacedAtom pseudo("x", "R1", "", "A1");
  pseudo.atom->setAtomicCoordinate<double>(-0.0004, 12345.6789, -999.9995);
  EXPECT_EQ(pseudo.atom->formatPDBLine(),
            "ATOM      0  A1      x  R1      -0.00012345.679-1000.000  0.00  0.00             ");
}

namespace {

// Writes one model as PDB text without MODEL records. Alternates are not met by the loop over the
// residue's atoms, so each is written right after the atom that holds it. That order matters on
// reading back, where the first location has to become the atom again and the later ones its
// alternates. TER closes each chain.
std::string formatStructure(const Model& model) {
  std::string text;
  for (const Chain& chain : model) {
    for (const Residue& residue : chain) {
      for (const Atom& atom : residue) {
        text += atom.formatPDBLine() + "\n";
        for (const Atom& alternate : atom.alternates) text += alternate.formatPDBLine() + "\n";
      }
    }
    text += "TER\n";
  }
  return text;
}

// Compares exactly, without a tolerance. This works because both atoms were parsed from text: a
// coordinate read from three decimals is written with the same three and parses to the same
// number. Alternates are left to the caller.
void expectSameAtom(const Atom& read, const Atom& written, const std::string& where) {
  EXPECT_EQ(read.getIdentifier(), written.getIdentifier()) << where;
  EXPECT_EQ(read.getSerialNumber(), written.getSerialNumber()) << where;
  EXPECT_EQ(read.getAlternateLocation(), written.getAlternateLocation()) << where;
  EXPECT_EQ(read.getAtomicCoordinate<long double>(), written.getAtomicCoordinate<long double>())
      << where;
  EXPECT_EQ(read.getOccupancy(), written.getOccupancy()) << where;
  EXPECT_EQ(read.getTemperatureFactor(), written.getTemperatureFactor()) << where;
  EXPECT_EQ(read.getChemicalElementSymbol(), written.getChemicalElementSymbol()) << where;
  EXPECT_EQ(read.getCharge(), written.getCharge()) << where;
}

// Every chain, residue and atom of the default model comes back, in order,
// with all its fields and alternates.
void expectSameModel(const Model& read, const Model& written) {
  // Comparing the identifier lists first, in order, guards the lookups below: a chain or residue
  // missing from `read` ends the comparison here instead of being asked for by name.
  ASSERT_EQ(read.getChainIdentifiers(), written.getChainIdentifiers());
  for (const std::string& chain_id : written.getChainIdentifiers()) {
    const Chain read_chain = read[chain_id];
    const Chain written_chain = written[chain_id];
    ASSERT_EQ(read_chain.getResidueIdentifiers(), written_chain.getResidueIdentifiers());
    for (const std::string& residue_id : written_chain.getResidueIdentifiers()) {
      const Residue read_residue = read_chain[residue_id];
      const Residue written_residue = written_chain[residue_id];
      const std::string where = chain_id + "/" + residue_id;
      EXPECT_EQ(read_residue.getName(), written_residue.getName()) << where;
      const std::vector<Atom> read_atoms = read_residue.getAtoms();
      const std::vector<Atom> written_atoms = written_residue.getAtoms();
      // Stops before the loop, which indexes both vectors with one counter; the alternates get the
      // same guard further down.
      ASSERT_EQ(read_atoms.size(), written_atoms.size()) << where;
      for (size_t k = 0; k < read_atoms.size(); k++) {
        const std::string atom_where = where + "/" + written_atoms[k].getIdentifier();
        expectSameAtom(read_atoms[k], written_atoms[k], atom_where);
        ASSERT_EQ(read_atoms[k].alternates.size(), written_atoms[k].alternates.size())
            << atom_where;
        for (size_t a = 0; a < read_atoms[k].alternates.size(); a++) {
          expectSameAtom(read_atoms[k].alternates[a], written_atoms[k].alternates[a], atom_where);
        }
      }
    }
  }
}

class RoundTrip : public ::testing::Test {
 protected:
  // Reads the file, writes its default model with formatPDBLine, reads that
  // back and compares.
  void check(const std::string& source) {
    BrookhavenPDBParser parser;
    std::unique_ptr<ProteinStructure> original = parser.getStructure(source);
    // Just the default model makes the trip. Further models of a file are parsed but not compared.
    Model written = original->getDefaultModel();
    std::istringstream text(formatStructure(written));
    // The second reading comes from a stream and uses DefaultSelector. An atom that this selector
    // drops would be missing from the result and show up as a difference.
    std::unique_ptr<ProteinStructure> again =
        parser.getStructure(text, "written.pdb", DefaultSelector());
    expectSameModel(again->getDefaultModel(), written);
  }
};

}  // namespace

// Alternate locations, insertion codes, negative residue numbers, blank
// and lower-case chain identifiers, hydrogens, charges, in small files.
TEST_F(RoundTrip, HandWrittenResidues) {
  const std::string fixtures = std::string(TRACEFIT_SOURCE_DIR) + "/tests/fixtures/";
  for (const std::string name :
       {"reader/chains.pdb", "reader/crlf.pdb", "reader/two_models.pdb", "reader/residues.pdb",
        "reader/modified.pdb", "reader/blank_chain.pdb", "reader/round_trip.pdb",
        "results/blank_chain_negative.pdb", "results/chains_x_y.pdb",
        "results/insertion_codes_chain_break.pdb"}) {
    // Names the file in every failure message below, since the comparison itself reports only
    // chain, residue and atom.
    SCOPED_TRACE(name);
    check(fixtures + name);
  }
}

// The same in real files, as the archive writes them.
TEST_F(RoundTrip, RealFiles) {
  const fs::path data(TRACEFIT_DATA_DIR);
  // Without the data folder the test counts as skipped, not as failed.
  if (!fs::is_directory(data)) GTEST_SKIP() << "no data folder at " << data;
  BrookhavenPDBParser parser;
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    const std::string source = entry.path().string();
    try {
      // This first parse merely sorts out files that cannot be compared: those without a model and
      // those that raise ParserError. check() then reads the file again on its own. Any other
      // exception is not caught and fails the test.
      std::unique_ptr<ProteinStructure> structure = parser.getStructure(source);
      if (structure->getNumberOfModels() == 0) continue;
    } catch (const ParserError&) {
      continue;  // files the reader refuses are the reader tests' business
    }
    SCOPED_TRACE(source);
    check(source);
    checked++;
  }
  // A folder in which every entry was passed over would otherwise look like a success.
  EXPECT_GT(checked, 0);
}
