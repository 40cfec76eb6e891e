// The mmCIF reader on small texts: what enters the tree and under which
// names, the rules it shares with the PDB reader, every kind of damage it
// refuses, and the format told by a file's content.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/Gzipped.h"
#include "helpers/RunTool.h"
#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/Model.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/StructureFormat.h"
#include "libvorn/exceptions/ParserError.h"

using namespace vorn;
namespace fs = std::filesystem;

namespace {

// A data block with a title and an open loop of twenty _atom_site columns. A test appends rows of
// twenty values in this order, with "." or "?" where a value is absent. Label and author columns
// are both present, so a row can give them different values and show which one is used.
const std::string HEAD =
    "data_1ABC\n"
    "_struct.title 'A small test'\n"
    "loop_\n"
    "_atom_site.group_PDB\n"
    "_atom_site.id\n"
    "_atom_site.type_symbol\n"
    "_atom_site.label_atom_id\n"
    "_atom_site.label_alt_id\n"
    "_atom_site.label_comp_id\n"
    "_atom_site.label_asym_id\n"
    "_atom_site.label_seq_id\n"
    "_atom_site.pdbx_PDB_ins_code\n"
    "_atom_site.Cartn_x\n"
    "_atom_site.Cartn_y\n"
    "_atom_site.Cartn_z\n"
    "_atom_site.occupancy\n"
    "_atom_site.B_iso_or_equiv\n"
    "_atom_site.pdbx_formal_charge\n"
    "_atom_site.auth_seq_id\n"
    "_atom_site.auth_comp_id\n"
    "_atom_site.auth_asym_id\n"
    "_atom_site.auth_atom_id\n"
    "_atom_site.pdbx_PDB_model_num\n";

std::unique_ptr<ProteinStructure> read(const std::string& text) {
  std::istringstream input(text);
  return MmcifParser().getStructure(input, "test.cif", DefaultSelector());
}

// Turns the outcome into a string that can be compared: the parser's message, or "no error" when
// the text was accepted. Exceptions of other types pass through and fail the calling test.
std::string failure(const std::string& text) {
  try {
    read(text);
  } catch (const ParserError& error) {
    return error.what();
  }
  return "no error";
}

std::vector<std::string> residueIdentifiers(const ProteinStructure& structure,
                                            const std::string& model, const std::string& chain) {
  return structure[model][chain].getResidueIdentifiers();
}

TEST(MmcifReader, BuildsTheTreeByAuthorIdentifiers) {
  // The label and author columns disagree on purpose in chain and residue number. Had the label
  // columns been used, the first residue would be B/1 instead of A/52.
  const std::string rows =
      // label chain B is the author's chain A; residues by author number
      "ATOM 10 N N . ALA B 1 ? 1.0 2.0 3.0 1.00 5.00 ? 52 ALA A N 1\n"
      "ATOM 11 C CA A ALA B 1 ? 1.5 2.5 3.5 0.60 6.00 ? 52 ALA A CA 1\n"
      "ATOM 12 C CA B ALA B 1 ? 9.5 9.5 9.5 0.40 6.00 ? 52 ALA A CA 1\n"
      "ATOM 13 C CA . GLY B 2 A 4.0 5.0 6.0 1.00 7.00 ? 52 GLY A CA 1\n"
      "HETATM 14 SE SE . MSE B 3 ? 4.0 5.0 6.0 1.00 7.00 -1 53 MSE A SE 1\n"
      "HETATM 15 O O . HOH C . ? 0.0 0.0 0.0 1.00 7.00 ? 101 HOH A O 1\n"
      "ATOM 16 P P . DA D 1 ? 0.0 0.0 0.0 1.00 7.00 ? 1 DA C P 1\n"
      "ATOM 17 C CA . SER E 1 ? 7.0 8.0 9.0 1.00 7.00 ? 1 SER BB CA 1\n"
      // the first chain again after another one: the same chain
      "ATOM 18 C CA . LYS B 4 ? 1.0 1.0 1.0 1.00 7.00 ? 54 LYS A CA 1\n"
      "ATOM 19 C CA . ALA B 1 ? 0.0 0.0 0.0 1.00 7.00 ? 52 ALA A CA 2\n";
  auto structure = read(HEAD + rows);
  EXPECT_EQ(structure->getIdentifier(), "1ABC");
  EXPECT_EQ(structure->getDescription(), "A small test");
  // Model 2 comes from the last row alone. Its atom repeats chain, residue and atom name of an
  // earlier one, which is no duplicate because the model differs.
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(structure->getDefaultModelIdentifier(), "1");
  // Chain C is absent because its single residue, DA, is not kept with DefaultSelector; a chain
  // appears only if something in it is kept. BB shows that a chain identifier may have more than
  // one character.
  EXPECT_EQ((*structure)["1"].getChainIdentifiers(), (std::vector<std::string>{"A", "BB"}));
  // 52A is author number 52 joined with insertion code A. The water, 101, is missing because this
  // selector does not keep it. Residue 54 was read after other chains had begun, and still joins
  // the first chain at its end.
  EXPECT_EQ(residueIdentifiers(*structure, "1", "A"),
            (std::vector<std::string>{"52", "52A", "53", "54"}));
  // The modified residue MSE counts in the sequence, as X.
  EXPECT_EQ((*structure)["1"]["A"].sequence(), "AGXK");

  Residue alanine = (*structure)["1"]["A"]["52"];
  EXPECT_EQ(alanine.getName(), "ALA");
  Atom n = alanine["N"];
  EXPECT_EQ(n.getSerialNumber(), 10u);
  EXPECT_EQ(n.getChemicalElementSymbol(), "N");
  EXPECT_EQ(n.getOccupancy(), 1.0f);
  EXPECT_EQ(n.getTemperatureFactor(), 5.0f);
  // The "." of the file becomes a blank, the same value a PDB line without an alternate location
  // gives.
  EXPECT_EQ(n.getAlternateLocation(), ' ');
  // The first alternate location read is the position; the next its alternate.
  Atom ca = alanine["CA"];
  EXPECT_EQ(ca.getAlternateLocation(), 'A');
  // 1.5 is the x of location A. Location B has 9.5 and must not overwrite it, although both rows
  // name the same atom.
  EXPECT_EQ(ca.getAtomicCoordinate<double>()[0], 1.5);
  ASSERT_EQ(ca.alternates.size(), 1u);
  EXPECT_EQ(ca.alternates[0].getAlternateLocation(), 'B');
  // The mmCIF charge -1 is stored in the PDB manner, digit before sign.
  EXPECT_EQ((*structure)["1"]["A"]["53"]["SE"].getCharge(), "1-");
}

TEST(MmcifReader, TakesLabelColumnsWhereAuthorColumnsAreMissing) {
  const std::string text =
      "data_x\nloop_\n_atom_site.group_PDB\n_atom_site.label_atom_id\n_atom_site.label_comp_id\n"
      "_atom_site.label_asym_id\n_atom_site.label_seq_id\n_atom_site.Cartn_x\n"
      "_atom_site.Cartn_y\n_atom_site.Cartn_z\n"
      "ATOM CA ALA A 1 1.0 2.0 3.0\nATOM CA GLY A 2 4.0 5.0 6.0\n";
  // With no author columns, chain, residue and atom names come from the label columns, and with no
  // model column all atoms go into model "1". Serial number, element, occupancy and temperature
  // factor are missing as well, and that is accepted.
  auto structure = read(text);
  EXPECT_EQ(structure->getIdentifier(), "x");
  EXPECT_EQ(structure->getModelIdentifiers(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(residueIdentifiers(*structure, "1", "A"), (std::vector<std::string>{"1", "2"}));
  // A file of a single atom writes its table as pairs, not as a loop.
  auto single = read(
      "data_y\n_atom_site.label_atom_id CA\n_atom_site.label_comp_id ALA\n"
      "_atom_site.label_asym_id A\n_atom_site.label_seq_id 1\n"
      "_atom_site.Cartn_x 1\n_atom_site.Cartn_y 2\n_atom_site.Cartn_z 3\n");
  // The group_PDB column is missing here too, and the atom is still taken.
  EXPECT_EQ(single->getNumberOfAtoms(), 1u);
}

// CIF's reserved words are case-insensitive; the format is told the same
// way, so that such a file reaches this reader at all.
TEST(MmcifReader, TakesTheReservedWordsInAnyCase) {
  const std::string text =
      "DATA_x\nLoop_\n_atom_site.label_atom_id\n_atom_site.label_comp_id\n"
      "_atom_site.label_asym_id\n_atom_site.label_seq_id\n_atom_site.Cartn_x\n"
      "_atom_site.Cartn_y\n_atom_site.Cartn_z\n"
      "CA ALA A 1 1.0 2.0 3.0\nCA GLY A 2 4.0 5.0 6.0\n";
  auto structure = read(text);
  EXPECT_EQ(structure->getIdentifier(), "x");
  EXPECT_EQ(residueIdentifiers(*structure, "1", "A"), (std::vector<std::string>{"1", "2"}));
  // A new stream over the same text, because read() works on its own and hands none back.
  std::istringstream input(text);
  EXPECT_EQ(detectStructureFormat(input), StructureFormat::MMCIF);
}

TEST(MmcifReader, RefusesDamagedText) {
  const std::string row = "ATOM 1 C CA . ALA A 1 ? 1.0 2.0 3.0 1.00 5.00 ? 1 ALA A CA 1\n";
  struct Case {
    // An empty message means that the text must be refused but the wording is left open, as for
    // errors that depend on the syntax parser.
    std::string label, text, message;
  };
  const std::vector<Case> cases = {
      // The loop is named by its first line, "loop_", counted from zero.
      {"loop cut short", HEAD + row + "ATOM 2 C CA . GLY A 2 ? 1.0 2.0\n",
       "Wrong number of values in the loop: test.cif on line: 2"},
      {"coordinate with garbage",
       HEAD + row + "ATOM 2 C CA . GLY A 2 ? 1.0 12.3x5 3.0 1.00 5.00 ? 2 GLY A CA 1\n",
       "Invalid coordinate (_atom_site row 2): test.cif"},
      {"unknown coordinate", HEAD + "ATOM 2 C CA . GLY A 2 ? ? 1.0 3.0 1.00 5.00 ? 2 GLY A CA 1\n",
       "Invalid coordinate (_atom_site row 1): test.cif"},
      {"infinite coordinate",
       HEAD + "ATOM 2 C CA . GLY A 2 ? inf 1.0 3.0 1.00 5.00 ? 2 GLY A CA 1\n",
       "Invalid coordinate (_atom_site row 1): test.cif"},
      {"occupancy not a number",
       HEAD + "ATOM 2 C CA . GLY A 2 ? 1 1.0 3.0 half 5.00 ? 2 GLY A CA 1\n",
       "Invalid occupancy (_atom_site row 1): test.cif"},
      {"no coordinate column z",
       "data_x\nloop_\n_atom_site.label_atom_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\nCA 1 2\n",
       "Missing column _atom_site.Cartn_z: test.cif"},
      {"no residue column",
       "data_x\nloop_\n_atom_site.label_atom_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
       "_atom_site.Cartn_z\nCA 1 2 3\n",
       "Missing column _atom_site.auth_comp_id: test.cif"},
      {"a data block and nothing else", "data_\n", "No _atom_site table: test.cif"},
      {"no data block", "# only a comment\n", "No data block: test.cif"},
      {"duplicate atom", HEAD + row + row,
       "This atom has an ID that already exists: CA (_atom_site row 2): test.cif"},
      // gemmi's checks of the whole document name the line of the item.
      {"duplicate column", "data_x\nloop_\n_atom_site.Cartn_x\n_atom_site.Cartn_x\n1 2\n",
       "duplicate tag _atom_site.Cartn_x: test.cif on line: 1"},
      {"tag without value", "data_x\n_entry.id\nloop_\n_atom_site.Cartn_x\n1\n",
       "_entry.id has no value: test.cif on line: 1"},
      {"unterminated quote", HEAD + "ATOM 1 C 'CA . ALA\n", ""},
  };
  for (const Case& c : cases) {
    const std::string message = failure(c.text);
    // Any ParserError satisfies this branch, since failure() returns "no error" only when the text
    // was read without one.
    if (c.message.empty()) {
      EXPECT_NE(message, "no error") << c.label;
    } else {
      EXPECT_EQ(message, c.message) << c.label;
    }
  }
}

// Binary mode keeps the bytes as given, which compressed content needs. The temporary stream is
// closed at the end of the statement, so the file is complete when the caller opens it.
void writeFile(const fs::path& path, const std::string& content, bool gzip) {
  std::ofstream(path, std::ios::binary) << (gzip ? testing_support::gzipped(content) : content);
}

TEST(StructureFormat, IsToldByTheFirstMeaningfulLine) {
  struct Case {
    std::string label, content;
    bool gzip;
    StructureFormat format;
  };
  // The word looked for is "data_" in any case, at the start of the first line that is neither
  // blank nor a comment. The near misses mark its limits: "DATAX" lacks the underscore, "dat" ends
  // too early, and a data_ line after REMARK comes too late. Whatever does not match counts as
  // PDB, the empty file included.
  const std::vector<Case> cases = {
      {"plain", "data_1abc\n", false, StructureFormat::MMCIF},
      {"after comments and blanks", "# made by hand\n\n   \n  data_1abc\n", false,
       StructureFormat::MMCIF},
      {"compressed, whatever the name", "\ndata_1abc\nloop_\n", true, StructureFormat::MMCIF},
      {"PDB", "HEADER    PROTEIN\nATOM      1  CA  ALA A   1\n", false, StructureFormat::PDB},
      {"compressed PDB", "ATOM      1  CA  ALA A   1\n", true, StructureFormat::PDB},
      {"the opening word in capitals, as CIF allows", "DATA_1ABC\n", false, StructureFormat::MMCIF},
      {"in mixed case, compressed", "datA_1abc\n", true, StructureFormat::MMCIF},
      {"a word that only begins alike", "DATAX\nATOM      1  CA  ALA A   1\n", false,
       StructureFormat::PDB},
      {"a line shorter than the word", "dat\n", false, StructureFormat::PDB},
      {"data_ after another line", "REMARK\ndata_1abc\n", false, StructureFormat::PDB},
      {"empty", "", false, StructureFormat::PDB},
  };
  const fs::path scratch = testing_support::makeScratchDirectory("format");
  for (const Case& c : cases) {
    // Each case overwrites the same file, whose name ends in .pdb even for mmCIF content. A
    // decision by name would fail those cases.
    const fs::path file = scratch / "structure.pdb";
    writeFile(file, c.content, c.gzip);
    EXPECT_EQ(detectStructureFormat(file.string()), c.format) << c.label;
    // The same bytes in a stream, which is left where it was.
    std::ifstream stored(file, std::ios::binary);
    // Takes the stored bytes, still compressed where the case asks for it. The empty braces stand
    // for the end iterator and also keep this line from being parsed as a function declaration.
    std::istringstream input(std::string(std::istreambuf_iterator<char>(stored), {}));
    EXPECT_EQ(detectStructureFormat(input), c.format) << c.label << ", in a stream";
    // tellg returns -1 on a failed stream, so this also shows that the stream is still usable,
    // even where detection ran into its end. The parser can then read from the first byte.
    EXPECT_EQ(input.tellg(), std::streampos(0)) << c.label;
  }
  // A path that cannot be read as a file, missing or a directory, raises nothing here and gets the
  // default answer. Reporting the error is left to whoever opens the file to parse it.
  EXPECT_EQ(detectStructureFormat((scratch / "missing.cif").string()), StructureFormat::PDB);
  EXPECT_EQ(detectStructureFormat(scratch.string()), StructureFormat::PDB);
  fs::remove_all(scratch);
}

TEST(StructureFormat, ReadsCompressedStreamsWholeOrRefusesThem) {
  const std::string text = HEAD + "ATOM 1 C CA . ALA A 1 ? 1.0 2.0 3.0 1.00 5.00 ? 1 ALA A CA 1\n";
  // The content comes back as a string, so that whole, plain and damaged bytes go through the same
  // call.
  auto contentOf = [](const std::string& bytes) {
    std::istringstream input(bytes);
    return readDecompressed(input, "x.cif.gz");
  };
  std::string bytes = testing_support::gzipped(text);
  EXPECT_EQ(contentOf(bytes), text);
  // Text that is not compressed passes through unchanged, and so does empty input; callers need
  // not find out beforehand which kind they have.
  EXPECT_EQ(contentOf(text), text);
  EXPECT_EQ(contentOf(""), "");

  // A gzip stream ends in eight bytes of checksum and length. Cutting twelve removes these and the
  // last four bytes of data, so the stream stops in the middle and must not pass as a shorter
  // file.
  EXPECT_THROW(contentOf(bytes.substr(0, bytes.size() - 12)), ParserError);
  // XOR with a value other than zero is sure to change the byte. The length stays the same, so
  // this is damage inside the stream rather than truncation.
  bytes[bytes.size() / 2] ^= 0x55;
  EXPECT_THROW(contentOf(bytes), ParserError);
  // The reader takes the same road.
  std::istringstream damaged(bytes);
  try {
    MmcifParser().getStructure(damaged, "x.cif.gz", DefaultSelector());
    FAIL() << "a damaged stream passed for a whole file";
  } catch (const ParserError& error) {
    // rfind with position 0 matches only at the start. The message must begin with this text, and
    // whatever detail follows is left open.
    EXPECT_EQ(std::string(error.what()).rfind("Damaged compressed file: x.cif.gz", 0), 0u);
  }
}

}  // namespace
