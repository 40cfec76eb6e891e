// The PDB reader: record and residue tables, file checks, the state machine
// of open models, chains and residues on small hand-written files, the
// selector consulted while reading, and every error with its line number.

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/Gzipped.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/ChainRangeSelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/ModelRangeSelector.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/StructureFormat.h"
#include "libvorn/exceptions/ExistenceError.h"
#include "libvorn/exceptions/ParserError.h"

using namespace vorn;
namespace fs = boost::filesystem;

namespace {

const std::string FIXTURES = std::string(TRACEFIT_SOURCE_DIR) + "/tests/fixtures/reader/";

// A well-formed ATOM line of 80 columns that the cases below cut or alter.
const std::string ATOM_LINE =
    "ATOM      1  CA  ALA A   1       1.500  -2.250  10.000  1.00 20.50           C  ";

std::string atomLine(const std::string& serial, const std::string& name, char alternate,
                     const std::string& residue, const std::string& chain,
                     const std::string& residue_id, const std::string& record = "ATOM  ") {
  std::string line = ATOM_LINE;
  line.replace(0, 6, record);
  line.replace(6, 5, std::string(5 - serial.size(), ' ') + serial);
  line.replace(12, 4, (" " + name + "    ").substr(0, 4));
  line[16] = alternate;
  line.replace(17, 3, residue);
  line[21] = chain[0];
  line.replace(22, 5, residue_id);
  return line;
}

// Columns first to last (1-based) replaced by text of the same width.
std::string withColumns(std::string line, size_t first, const std::string& text) {
  line.replace(first - 1, text.size(), text);
  return line;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Files are written only for what concerns files as such (missing, empty,
// unreadable); everything else is read from memory under a file's name.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("tracefit-reader-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string write(const std::string& name, const std::string& content) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::unique_ptr<ProteinStructure> read(const std::string& path,
                                         const Selector& selector = DefaultSelector()) {
    return parser.getStructure(path, selector);
  }

  // The content read as the file of that name would be.
  std::unique_ptr<ProteinStructure> readText(const std::string& name, const std::string& content,
                                             const Selector& selector = DefaultSelector()) {
    std::istringstream input(content);
    return parser.getStructure(input, name, selector);
  }

  // The what() text of the ParserError that reading the file raises.
  std::string failure(const std::string& path) {
    return failureOf([&] { read(path); });
  }

  std::string textFailure(const std::string& name, const std::string& content) {
    return failureOf([&] { readText(name, content); });
  }

  template <class Read>
  static std::string failureOf(Read read) {
    try {
      read();
    } catch (const ParserError& error) {
      return error.what();
    }
    return "no error";
  }

  BrookhavenPDBParser parser;
  fs::path folder;
};

std::vector<std::string> residueIdentifiers(const ProteinStructure& structure,
                                            const std::string& chain) {
  return structure.getDefaultModel()[chain].getResidueIdentifiers();
}

}  // namespace

TEST_F(ReaderTest, RecordTableGivesCodesInTableOrder) {
  EXPECT_EQ(parser.parseRecord("ATOM"), 0);
  EXPECT_EQ(parser.parseRecord("HETATM"), 2);
  EXPECT_EQ(parser.parseRecord("HEADER"), 3);
  EXPECT_EQ(parser.parseRecord("TITLE"), 15);
  EXPECT_EQ(parser.parseRecord("ENDMDL"), 35);
  EXPECT_EQ(parser.parseRecord("MODEL"), 36);
  EXPECT_EQ(parser.parseRecord("TER"), 37);
  EXPECT_EQ(parser.parseRecord("END"), 52);
  EXPECT_EQ(parser.parseRecord("SIGUIJ"), 59);
  EXPECT_EQ(parser.parseRecord("atom"), -1);
  EXPECT_EQ(parser.parseRecord("USER"), -1);
  EXPECT_EQ(parser.parseRecord("ATOM "), -1);
}

TEST_F(ReaderTest, MetaHoldsOnlyTheFileName) {
  auto meta = parser.getMeta("x.pdb");
  ASSERT_EQ(meta->size(), 1u);
  EXPECT_STREQ(meta->begin()->first, "FILENAME");
  EXPECT_EQ(meta->begin()->second, "x.pdb");
}

TEST_F(ReaderTest, FileChecksComeBeforeReading) {
  const std::string missing = (folder / "missing.pdb").string();
  EXPECT_EQ(failure(missing), "File does not exist: " + missing + " on line: 0");
  EXPECT_EQ(failure(folder.string()), "File is not a PDB file: " + folder.string() + " on line: 0");
  const std::string empty = write("empty.pdb", "");
  EXPECT_EQ(failure(empty), "File is empty: " + empty + " on line: 0");
  if (::geteuid() != 0) {  // root reads any file
    const std::string locked = write("locked.pdb", ATOM_LINE + "\n");
    fs::permissions(locked, fs::no_perms);
    EXPECT_EQ(failure(locked), "Failed to open file: " + locked + " on line: 0");
  }
}

TEST_F(ReaderTest, ModelRecordsMakeModelsAndTheFirstIsDefault) {
  for (const std::string name : {"two_models.pdb", "two_models.pdb.gz"}) {
    auto structure = read(FIXTURES + name);
    EXPECT_EQ(structure->getIdentifier(), "1TST") << name;
    EXPECT_EQ(structure->getDescription(), "TWO MODELS");
    EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(structure->getDefaultModelIdentifier(), "1");
    EXPECT_EQ(residueIdentifiers(*structure, "A"), (std::vector<std::string>{"1", "2"}));
    Atom ca = (*structure)["2"]["A"]["2"]["CA"];
    EXPECT_EQ(ca.getAtomicCoordinate<double>(), (std::array<double, 3>{13, 12.5, -12}));
    EXPECT_EQ(ca.getSerialNumber(), 6u);
    EXPECT_EQ(structure->sequence(), "AGAG");
  }
}

TEST_F(ReaderTest, EndOfModelClosesAChainLeftOpen) {
  auto structure = read(FIXTURES + "models_without_ter.pdb");
  EXPECT_EQ(structure->getIdentifier(), "models_without_ter");  // no HEADER
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"1", "2"}));
  for (const std::string model : {"1", "2"}) {
    EXPECT_EQ((*structure)[model].getChainIdentifiers(), (std::vector<std::string>{"A"}));
    EXPECT_EQ((*structure)[model]["A"].getResidueIdentifiers(),
              (std::vector<std::string>{"1", "2"}));
  }
}

TEST_F(ReaderTest, ChainsChangeOnTerOrOnANewIdentifier) {
  auto structure = read(FIXTURES + "chains.pdb");
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"0"}));
  // D held a single residue and no TER followed it: it runs into E.
  EXPECT_EQ(structure->getChainIdentifiers(), (std::vector<std::string>{"A", "B", "C", "E"}));
  EXPECT_EQ(residueIdentifiers(*structure, "A"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(residueIdentifiers(*structure, "B"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(residueIdentifiers(*structure, "C"), (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(residueIdentifiers(*structure, "E"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(structure->sequence(), "AGSKVAAWYF");
  EXPECT_EQ(structure->getNumberOfAtoms(), 40u);
}

TEST_F(ReaderTest, ResidueRulesAlternatesAndHeteroGroups) {
  auto structure = read(FIXTURES + "residues.pdb");
  Chain chain = structure->getDefaultModel()["A"];
  EXPECT_EQ(chain.getResidueIdentifiers(), (std::vector<std::string>{"1", "2", "3", "3A", "8"}));
  EXPECT_EQ(chain.sequence(), "AXXGX");

  Residue alanine = chain["1"];
  EXPECT_EQ(alanine.getAtomIdentifiers(), (std::vector<std::string>{"N", "CA", "CB"}));
  Atom ca = alanine["CA"];
  EXPECT_EQ(ca.getAlternateLocation(), 'A');
  EXPECT_EQ(ca.getAtomicCoordinate<double>()[0], 1);
  ASSERT_EQ(ca.alternates.size(), 1u);
  EXPECT_EQ(ca.alternates[0].getAlternateLocation(), 'B');
  EXPECT_EQ(ca.alternates[0].getAtomicCoordinate<double>()[0], 2);
  EXPECT_EQ(alanine["N"].getAlternateLocation(), ' ');

  Residue selenomethionine = chain["2"];
  EXPECT_EQ(selenomethionine.getName(), "MSE");
  EXPECT_EQ(selenomethionine.getSequenceCode(), 'X');
  EXPECT_EQ(selenomethionine.getLongName(), "Selenomethionine");
  EXPECT_EQ(selenomethionine["SE"].getChemicalElementSymbol(), "SE");
  EXPECT_EQ(chain["3"].getName(), "UNK");
  EXPECT_EQ(chain["3"].getLongName(), "");
  EXPECT_EQ(chain["3A"].getLongName(), "Glycine");
  EXPECT_EQ(chain["8"].getName(), "NAG");

  structure->select(CASelector());
  EXPECT_EQ(structure->sequence(), "AXXG");
}

TEST_F(ReaderTest, CarriageReturnsAndBlankLinesAreHarmless) {
  auto structure = read(FIXTURES + "crlf.pdb");
  EXPECT_EQ(structure->getIdentifier(), "1TST");
  EXPECT_EQ(structure->getDescription(), "CRLFENDINGS");
  Residue residue = structure->getDefaultModel()["A"]["1"];
  EXPECT_EQ(residue.getAtomIdentifiers(), (std::vector<std::string>{"N", "CA", "C", "O", "CB"}));
  EXPECT_EQ(residue["O"].getChemicalElementSymbol(), "O");
  EXPECT_EQ(residue["O"].getCharge(), "");
  // The CB line stops after the temperature factor.
  EXPECT_EQ(residue["CB"].getChemicalElementSymbol(), "");
  EXPECT_EQ(residue["CB"].getTemperatureFactor(), 20.0f);
}

// Files are renamed and served under other names: the first bytes decide,
// while the identifier still comes from the name.
TEST_F(ReaderTest, CompressionIsToldByTheContent) {
  const std::string plain = joinLines({ATOM_LINE});
  const std::string packed = testing_support::gzipped(plain);
  struct Case {
    const char* name;
    std::string content;
    const char* identifier;
  };
  const Case cases[] = {
      {"data/1abc.pdb.gz", packed, "1abc.pdb"},
      {"data/1abc.pdb.gz", plain, "1abc.pdb"},
      {"data/1abc.pdb", packed, "1abc"},
      {"data/1abc.pdb.GZ", packed, "1abc.pdb"},
      {"data/1abc", plain, "1abc"},
  };
  for (const Case& c : cases) {
    auto structure = readText(c.name, c.content);
    EXPECT_EQ(structure->getIdentifier(), c.identifier) << c.name;
    EXPECT_EQ(structure->getNumberOfAtoms(), 1u) << c.name;
  }
  for (const std::string name :
       {"two_models.pdb.GZ", "plain_named.pdb.gz", "compressed_named.pdb"}) {
    auto structure = read(FIXTURES + name);
    EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"1", "2"})) << name;
  }
}

// A stream that cannot go back (a pipe) is judged by its first byte.
TEST_F(ReaderTest, CompressionIsToldWithoutSeeking) {
  class OneWay : public std::stringbuf {
   public:
    using std::stringbuf::stringbuf;

   protected:
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override {
      return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
  };
  const std::string plain = joinLines({ATOM_LINE});
  for (const std::string& content : {plain, testing_support::gzipped(plain)}) {
    OneWay buffer(content);
    std::istream input(&buffer);
    EXPECT_EQ(parser.getStructure(input, "pipe", DefaultSelector())->getNumberOfAtoms(), 1u);
  }
  OneWay empty("");
  std::istream input(&empty);
  EXPECT_EQ(parser.getStructure(input, "pipe", DefaultSelector())->getNumberOfModels(), 0u);
}

TEST_F(ReaderTest, DamagedCompressedStreamIsAnError) {
  const std::string path = FIXTURES + "truncated.pdb.gz";
  try {
    read(path);
    FAIL() << "a truncated stream passed for a whole file";
  } catch (const ParserError& error) {
    EXPECT_EQ(error.getOffender(), path);
    EXPECT_GT(error.getLineNumber(), 0u);
    EXPECT_EQ(std::string(error.what()), "Damaged compressed file: " + path +
                                             " on line: " + std::to_string(error.getLineNumber()));
  }
  EXPECT_EQ(textFailure("garbage.pdb", "\x1f\x8bthis is not gzip data\n"),
            "Damaged compressed file: garbage.pdb on line: 0");
  // Without the magic bytes the name does not make text compressed.
  EXPECT_EQ(textFailure("garbage.pdb.gz", "this is not gzip data\n"),
            "Invalid Record: this i on line: 0");
}

// A small file that decompresses to a huge one (here one line of 70 MB) is
// refused once it outgrows its compressed size a thousandfold, before it
// fills the memory; the mmCIF road reads through the same decompressor.
TEST_F(ReaderTest, CompressedFileThatExpandsBeyondAnyStructureIsRefused) {
  const std::string bomb = testing_support::gzipped(std::string(70 << 20, 'A') + "\n");
  const std::string refused =
      "Compressed file expands to over 1000 times its size, which no structure file does: ";
  EXPECT_EQ(textFailure("bomb.pdb.gz", bomb), refused + "bomb.pdb.gz");
  std::istringstream input(bomb);
  EXPECT_EQ(failureOf([&] { readDecompressed(input, "bomb.cif.gz"); }), refused + "bomb.cif.gz");
}

TEST_F(ReaderTest, ErrorsNameTheLine) {
  const std::string mse = atomLine("2", "CA", ' ', "MSE", "A", "   2 ", "HETATM");
  const std::string duplicate_model =
      joinLines({"MODEL        1", ATOM_LINE, "ENDMDL", "MODEL        1", ATOM_LINE, "ENDMDL"});
  struct Case {
    std::string name;
    std::string content;
    std::string reason;  // empty: "Invalid Record" with the offender below
    std::string offender;
    unsigned long line;
  };
  const std::vector<Case> cases = {
      {"user", "USER  first line\n", "", "USER", 0},
      {"blank", "\n\nUSER  x\n", "", "USER", 2},
      {"lower", joinLines({ATOM_LINE, "atom  x"}), "", "atom", 1},
      {"duplicate_model", duplicate_model, "Duplicate model identifier: 1", "", 3},
      {"duplicate_atom",
       joinLines({atomLine("1", "CA", 'A', "ALA", "A", "   1 "),
                  atomLine("2", "CA", 'A', "ALA", "A", "   1 ")}),
       "This atom has an ID that already exists: CA", "", 1},
      // The repeated residue 1 is only added at the end of the input.
      {"duplicate_residue",
       joinLines({atomLine("1", "CA", ' ', "ALA", "A", "   1 "),
                  atomLine("2", "CA", ' ', "GLY", "A", "   2 "),
                  atomLine("3", "CA", ' ', "ALA", "A", "   1 "), "REMARK"}),
       "This residue has an ID that already exists: 1", "", 4},
      {"duplicate_chain", joinLines({ATOM_LINE, "END", ATOM_LINE}),
       "This chain has an ID that already exists: A", "", 3},
      {"short_atom", joinLines({"HEADER", ATOM_LINE.substr(0, 54)}), "Record too short", "", 1},
      {"short_atom_59", ATOM_LINE.substr(0, 59), "Record too short", "", 0},
      {"short_dna_atom", atomLine("1", "P", ' ', " DG", "A", "   1 ").substr(0, 40),
       "Record too short", "", 0},
      {"short_mse", joinLines({ATOM_LINE, mse.substr(0, 59)}), "Record too short", "", 1},
      {"short_hetatm", "HETATM    1  O  \n", "Record too short", "", 0},
      {"short_title", "TITLE\n", "Record too short", "", 0},
      {"short_model", "MODEL    1\nMODEL\n", "Record too short", "", 1},
      {"nan", withColumns(ATOM_LINE, 31, "     nan"), "Invalid coordinate", "", 0},
      {"inf", withColumns(ATOM_LINE, 39, "    -inf"), "Invalid coordinate", "", 0},
      {"overflow", withColumns(ATOM_LINE, 47, "1e+99999"), "Invalid coordinate", "", 0},
      {"huge", withColumns(ATOM_LINE, 47, "  1e+308"), "Invalid coordinate", "", 0},
      {"limit", withColumns(ATOM_LINE, 31, "    -1e8"), "Invalid coordinate", "", 0},
  };
  for (const Case& c : cases) {
    const std::string name = c.name + ".pdb";
    const std::string expected =
        c.reason.empty() ? "Invalid Record: " + c.offender + " on line: " + std::to_string(c.line)
                         : c.reason + ": " + name + " on line: " + std::to_string(c.line);
    EXPECT_EQ(textFailure(name, c.content), expected) << c.name;
  }
}

TEST_F(ReaderTest, ShortOptionalColumnsAreNotErrors) {
  struct Case {
    size_t length;
    std::string element, charge;
  };
  const std::string charged = ATOM_LINE.substr(0, 78) + "1+";
  const std::vector<Case> cases = {{60, "", ""},  {66, "", ""},  {76, "", ""},   {77, "", ""},
                                   {78, "C", ""}, {79, "C", ""}, {80, "C", "1+"}};
  for (const Case& c : cases) {
    auto structure = readText("line.pdb", charged.substr(0, c.length) + "\n");
    Atom atom = structure->getAtoms().at(0);
    EXPECT_EQ(atom.getChemicalElementSymbol(), c.element) << c.length;
    EXPECT_EQ(atom.getCharge(), c.charge) << c.length;
    EXPECT_EQ(atom.getTemperatureFactor(), c.length >= 66 ? 20.5f : 0.0f) << c.length;
  }
  // Legacy files keep an identifier and a line number in columns 73-80:
  // neither an element symbol nor a charge.
  auto legacy = readText("legacy.pdb", ATOM_LINE.substr(0, 72) + "1GDR 109\n");
  EXPECT_EQ(legacy->getAtoms().at(0).getChemicalElementSymbol(), "");
  EXPECT_EQ(legacy->getAtoms().at(0).getCharge(), "");
  auto iron = readText("iron.pdb", ATOM_LINE.substr(0, 76) + "FE2+\n");
  EXPECT_EQ(iron->getAtoms().at(0).getChemicalElementSymbol(), "FE");
  EXPECT_EQ(iron->getAtoms().at(0).getCharge(), "2+");
  // A HEADER cut before the identifier columns leaves the file's name.
  auto structure = readText("4xyz.pdb", joinLines({"HEADER    PROTEIN", ATOM_LINE}));
  EXPECT_EQ(structure->getIdentifier(), "4xyz");
  // Non-MSE hetero records only need their residue name.
  structure = readText("het.pdb", joinLines({ATOM_LINE, "HETATM    2  O   HOH"}));
  EXPECT_EQ(structure->getNumberOfAtoms(), 1u);
  // The largest values the coordinate columns can hold are kept.
  structure = readText("wide.pdb", withColumns(ATOM_LINE, 31, "99999999-9999999") + "\n");
  EXPECT_EQ(structure->getAtoms().at(0).getAtomicCoordinate<double>()[0], 99999999);
  EXPECT_EQ(structure->getAtoms().at(0).getAtomicCoordinate<double>()[1], -9999999);
}

TEST_F(ReaderTest, SerialNumbersTakeTheLeadingNumber) {
  const std::string first = withColumns(ATOM_LINE, 7, "99999");
  const std::string second = atomLine("A0000", "CA", ' ', "GLY", "A", "   2 ");
  const std::string third = atomLine("-7", "CA", ' ', "SER", "A", "   3 ");
  auto structure = readText("fields.pdb", joinLines({first, second, third}));
  std::vector<Atom> atoms = structure->getAtoms();
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(atoms[0].getSerialNumber(), 99999u);
  EXPECT_EQ(atoms[1].getSerialNumber(), 0u);  // hybrid-36 serials are not decoded
  EXPECT_EQ(atoms[2].getSerialNumber(), 0u);  // no wrap-around to a huge number
}

// A coordinate read up to stray characters would move the atom without a
// word, so a field that is anything but a number between blanks is damage.
// Blank occupancy and temperature factors, which some writers leave, read as
// zero.
TEST_F(ReaderTest, NumericFieldsHoldANumberOrTheLineIsDamaged) {
  struct Case {
    int column;
    std::string field, reason;
  };
  const std::vector<Case> damaged = {
      {31, " 12.3x5 ", "Invalid coordinate"},       {39, "   abc  ", "Invalid coordinate"},
      {47, "        ", "Invalid coordinate"},       {31, "1.0 2.0 ", "Invalid coordinate"},
      {55, "  half", "Invalid occupancy"},          {55, " 1.00x", "Invalid occupancy"},
      {61, "20.5.1", "Invalid temperature factor"},
  };
  for (const Case& c : damaged) {
    EXPECT_EQ(textFailure("damaged.pdb", withColumns(ATOM_LINE, c.column, c.field) + "\n"),
              c.reason + ": damaged.pdb on line: 0")
        << c.field;
  }
  auto structure = readText(
      "blank.pdb", withColumns(withColumns(ATOM_LINE, 31, "   -1.5 "), 55, "            ") + "\n");
  Atom atom = structure->getAtoms().at(0);
  EXPECT_EQ(atom.getAtomicCoordinate<double>()[0], -1.5);
  EXPECT_EQ(atom.getOccupancy(), 0.0f);
  EXPECT_EQ(atom.getTemperatureFactor(), 0.0f);
}

TEST_F(ReaderTest, SelectorDecidesWhatEntersTheTree) {
  auto structure = read(FIXTURES + "chains.pdb", CASelector());
  EXPECT_EQ(structure->getNumberOfAtoms(), 10u);
  EXPECT_EQ(structure->getNumberOfResidues(), 10u);

  // TER asks the selector; the END that closes chain E does not.
  structure = read(FIXTURES + "chains.pdb", ChainRangeSelector("B", "C"));
  EXPECT_EQ(structure->getChainIdentifiers(), (std::vector<std::string>{"B", "C", "E"}));

  structure = read(FIXTURES + "two_models.pdb", ModelRangeSelector("2", "2"));
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(structure->getDefaultModelIdentifier(), "2");
  // The tree itself carries no selection.
  structure->select(CASelector());
  EXPECT_EQ(structure->getNumberOfAtoms(), 2u);
  structure->undoLastSelection();
  EXPECT_EQ(structure->getNumberOfAtoms(), 8u);
}

TEST_F(ReaderTest, EndAndEndOfInputCloseWhatIsOpen) {
  const std::string b1 = atomLine("2", "CA", ' ', "GLY", "B", "   1 ");
  // END closes chain A into the open model and leaves the model open. The
  // chain still open at the end of the input goes to the default model,
  // which does not exist yet: a model "0" is made for it before model 7,
  // kept because it has a chain, is added.
  auto structure = readText("end.pdb", joinLines({"MODEL        7", ATOM_LINE, "END", b1}));
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"0", "7"}));
  EXPECT_EQ(structure->getChainIdentifiers(), (std::vector<std::string>{"B"}));
  EXPECT_EQ((*structure)["7"].getChainIdentifiers(), (std::vector<std::string>{"A"}));
  // A model never closed by ENDMDL: its last chain goes to the default
  // model, here a new model "0", and the model itself has no chain to keep.
  const std::string b2 = atomLine("2", "CA", ' ', "GLY", "B", "   2 ");
  structure = readText("open.pdb", joinLines({"MODEL        1", ATOM_LINE, b2}));
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"0"}));
  EXPECT_EQ(structure->getChainIdentifiers(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(structure->getNumberOfResidues(), 2u);  // A 1 merged into B
  // Nothing kept: a structure without models.
  structure =
      readText("dna.pdb", joinLines({atomLine("1", "P", ' ', " DA", "A", "   1 "), "TER", "END"}));
  EXPECT_EQ(structure->getNumberOfModels(), 0u);
  EXPECT_THROW(structure->getDefaultModel(), ExistenceError);
}

// A model opened again before ENDMDL drops the open one; a polymer-only
// residue of a chain it had closed goes with it, under either rule, and the
// chain's place is never looked up in the dropped model.
TEST_F(ReaderTest, ModelDroppedWithoutEndmdlTakesItsCandidatesAlong) {
  const std::string a2 = atomLine("2", "CA", ' ', "SEP", "A", "   2 ", "HETATM");
  const std::string a3 = atomLine("3", "CA", ' ', "ALA", "A", "   3 ");
  const std::string text = joinLines(
      {"MODEL        1", ATOM_LINE, a2, a3, "TER", "MODEL        2", ATOM_LINE, a3, "ENDMDL"});
  for (ResidueRule rule : {ResidueRule::STANDARD, ResidueRule::POLYMER}) {
    parser.setResidueRule(rule);
    auto structure = readText("dropped.pdb", text);
    EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(residueIdentifiers(*structure, "A"), (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(parser.getPolymerOnlyResidues().empty());
  }
}
