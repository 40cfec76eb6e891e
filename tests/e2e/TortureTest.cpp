// Bad inputs nobody plans for, generated into a scratch directory and run
// through the built tool. Every run ends in one of two ways, within the
// time limit: exit status 0 with the report, the rebuilt structure and the
// viewer script written and free of NaN and infinity; or exit status 1 with
// no output file and one last line that names the file and the reason.
// Never a signal, a hang, or anything on standard error. The one sanctioned
// exception to "all outputs": a name or identifier that PyMOL would misread
// keeps the viewer script from being written, with a warning line saying why.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "helpers/Gzipped.h"
#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::gzipped;
using testing_support::hasNonFiniteNumber;
using testing_support::nonEmptyLines;
using testing_support::readWholeFile;

namespace {

// ---------------------------------------------------------------------------
// Generated structure text

struct Position {
  double x, y, z;
};

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
  va_end(arguments);
  return buffer;
}

// An ATOM record in the standard columns, 80 characters.
std::string atomLine(int serial, const std::string& name, const std::string& residue,
                     const std::string& chain, int residueNumber, Position at) {
  const std::string padded = name.size() == 4 ? name : " " + name;
  return format("ATOM  %5d %-4s %3s %1s%4d    %8.3f%8.3f%8.3f%6.2f%6.2f          %2s  ", serial,
                padded.c_str(), residue.c_str(), chain.c_str(), residueNumber, at.x, at.y, at.z,
                1.0, 20.0, name.substr(0, 1).c_str());
}

// An alpha helix: 100 degrees and 1.5 A of rise per residue, radius 2.3 A.
Position helixPosition(int k) {
  const double angle = k * 100.0 * 3.141592653589793 / 180.0;
  return {2.3 * std::cos(angle), 2.3 * std::sin(angle), 1.5 * k};
}

std::vector<std::string> trace(const std::vector<Position>& positions,
                               const std::string& chain = "A") {
  std::vector<std::string> lines;
  for (size_t k = 0; k < positions.size(); k++) {
    lines.push_back(atomLine(static_cast<int>(k) + 1, "CA", "ALA", chain, static_cast<int>(k) + 1,
                             positions[k]));
  }
  return lines;
}

std::vector<Position> helix(int residues) {
  std::vector<Position> positions;
  for (int k = 0; k < residues; k++) positions.push_back(helixPosition(k));
  return positions;
}

std::vector<std::string> helixTrace(int residues) { return trace(helix(residues)); }

// Residues with backbone atoms but no C-alpha.
std::vector<std::string> withoutCAlpha(int residues) {
  std::vector<std::string> lines;
  for (int k = 0; k < residues; k++) {
    Position at = helixPosition(k);
    lines.push_back(atomLine(2 * k + 1, "N", "GLY", "A", k + 1, at));
    lines.push_back(atomLine(2 * k + 2, "C", "GLY", "A", k + 1, {at.x + 1, at.y, at.z}));
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& newline = "\n") {
  std::string text;
  for (const auto& line : lines) text += line + newline;
  return text;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 12-residue helix with every line, or only line `only`, edited.
std::string editedHelix(const std::function<void(std::string&)>& edit, int only = -1) {
  std::vector<std::string> lines = helixTrace(12);
  for (int k = 0; k < static_cast<int>(lines.size()); k++) {
    if (only < 0 || k == only) edit(lines[k]);
  }
  return joined(lines);
}

// The helix with one coordinate field of its sixth atom replaced.
std::string withCoordinate(const std::string& field) {
  return editedHelix([&](std::string& line) { line.replace(38, 8, field); }, 5);
}

// Reproducible noise.
std::string binaryNoise(size_t size) {
  std::string bytes;
  unsigned state = 12345;
  for (size_t k = 0; k < size; k++) {
    state = state * 1103515245 + 12345;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

// Every one-character chain identifier, one residue each.
std::string chainOfEveryName() {
  const std::string names = "xyzabcdefghijklmnopqrstuvw0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> lines;
  for (size_t k = 0; k < names.size(); k++) {
    const int n = static_cast<int>(k);
    lines.push_back(atomLine(n + 1, "CA", "ALA", names.substr(k, 1), 1, helixPosition(n)));
    lines.push_back("TER");
  }
  return joined(lines);
}

// A two-residue trace in a chain of its own, then a chain without C-alpha
// atoms for every one- and two-character identifier the curves could take.
std::string everyShortChainTaken() {
  const std::string names = "xyzabcdefghijklmnopqrstuvw0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> identifiers;
  for (char a : names) identifiers.push_back(std::string(1, a));
  for (char a : names)
    for (char b : names) identifiers.push_back(std::string(1, a) + b);
  std::vector<std::string> lines = trace({{0, 0, 0}, {3.8, 0, 0}}, "!");
  for (size_t k = 0; k < identifiers.size(); k++) {
    std::string line = atomLine(static_cast<int>(k) + 3, "N", "GLY", "", 1, {1, 1, 1});
    // Columns 21-22, right-aligned.
    line.replace(20, 2, identifiers[k].size() == 1 ? " " + identifiers[k] : identifiers[k]);
    lines.push_back(line);
    lines.push_back("TER");
  }
  return joined(lines);
}

// ---------------------------------------------------------------------------
// The cases

enum class Outcome { Fitted, FittedWithoutScript, Refused };

struct TortureCase {
  std::string label;
  std::string fileName;  // in the working directory, given as typed
  // Puts the input at the path; most cases just write text there.
  std::function<void(const fs::path&)> make;
  Outcome outcome;
  // Fitted: the residue count the report must state. Refused: a text the
  // refusal line must hold.
  std::string expectation;
  std::string degree = "3";
};

void PrintTo(const TortureCase& c, std::ostream* os) { *os << c.label; }

// The content of an input file: plain text, or a function that makes it.
// Large and compressed inputs are made only when their case runs, since
// every test process builds the whole table.
struct Content {
  Content(std::string text) : make([text = std::move(text)] { return text; }) {}
  Content(const char* text) : Content(std::string(text)) {}
  template <typename Maker, typename = std::enable_if_t<std::is_invocable_r_v<std::string, Maker>>>
  Content(Maker maker) : make(std::move(maker)) {}
  std::function<std::string()> make;
};

std::function<void(const fs::path&)> text(Content content) {
  return
      [content](const fs::path& path) { std::ofstream(path, std::ios::binary) << content.make(); };
}

// The cases of one input format, whose file is input.EXTENSION, or
// input.EXTENSION.gz when compressed.
struct FormatCases {
  std::string extension;

  TortureCase fitted(const std::string& label, Content content, int residues,
                     const std::string& degree = "3") const {
    return {label,           "input." + extension,     text(content),
            Outcome::Fitted, std::to_string(residues), degree};
  }
  TortureCase refused(const std::string& label, Content content, const std::string& reason) const {
    return {label, "input." + extension, text(content), Outcome::Refused, reason};
  }
  TortureCase compressed(const std::string& label, Content content, Outcome outcome,
                         const std::string& expectation) const {
    return {label, "input." + extension + ".gz", text(content), outcome, expectation};
  }
};

const FormatCases PDB{"pdb"};
const FormatCases CIF{"cif"};

std::vector<TortureCase> fileCases() {
  const std::string helix12 = joined(helixTrace(12));
  static const auto megabyte = [] { return std::string(1 << 20, 'x'); };
  static const auto helixText = [] { return joined(helixTrace(12)); };
  return {
      PDB.refused("Empty", "", "File is empty"),
      PDB.refused("Binary", binaryNoise(4096), "Invalid Record"),
      {"Directory", "input.pdb", [](const fs::path& path) { fs::create_directory(path); },
       Outcome::Refused, "File is not a PDB file"},
      // A pipe that nobody writes to must be refused, not waited on.
      {"NamedPipe", "input.pdb",
       [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, Outcome::Refused,
       "File is not a PDB file"},
      {"Missing", "input.pdb", [](const fs::path&) {}, Outcome::Refused, "does not exist"},
      // A name with a newline and an escape sequence still gives one line.
      {"ControlCharactersInName", "new\nline\x1b[31m.pdb", text("REMARK\n"), Outcome::Refused,
       "0 C-alpha atoms"},
      PDB.compressed("GzipEmptyFile", "", Outcome::Refused, "File is empty"),
      PDB.compressed(
          "GzipOfNothing", [] { return gzipped(""); }, Outcome::Refused, "0 C-alpha atoms"),
      // Compression is told by the first bytes, not by the name.
      PDB.compressed("GzipPlainText", helix12, Outcome::Fitted, "12"),
      PDB.compressed(
          "GzipTruncated",
          [] { return gzipped(helixText()).substr(0, gzipped(helixText()).size() / 2); },
          Outcome::Refused, "Damaged compressed file"),
      PDB.compressed(
          "GzipHeaderOnly", [] { return gzipped(helixText()).substr(0, 10); }, Outcome::Refused,
          "Damaged compressed file"),
      PDB.compressed(
          "GzipChecksumDamaged",
          [] { return gzipped(helixText()).replace(gzipped(helixText()).size() - 6, 1, "!"); },
          Outcome::Refused, "Damaged compressed file"),
      // Two members, as concatenating two compressed files gives: both count.
      PDB.compressed(
          "GzipTwoMembers",
          [] {
            return gzipped(helixText().substr(0, 6 * 81)) + gzipped(helixText().substr(6 * 81));
          },
          Outcome::Fitted, "12"),
      PDB.compressed(
          "GzipFine", [] { return gzipped(helixText() + "END\n"); }, Outcome::Fitted, "12"),
      PDB.fitted(
          "MegabyteRemark", [] { return "REMARK   1 " + megabyte() + "\n" + helixText(); }, 12),
      PDB.fitted(
          "MegabyteAtomLine",
          [] { return editedHelix([](std::string& line) { line += megabyte(); }, 3); }, 12),
      PDB.refused("MegabyteOfGarbage", megabyte, "Invalid Record"),
      PDB.fitted(
          "MillionBlankLines",
          [] { return std::string(1000000, '\n') + helixText() + std::string(1000, '\n'); }, 12),
      PDB.refused(
          "OnlyBlankLines", [] { return std::string(1000000, '\n'); }, "0 C-alpha atoms"),
      PDB.refused("NulBytes", std::string(4096, '\0'), "Invalid Record: \\x00"),
      PDB.fitted("NulInUnreadColumns", editedHelix([](std::string& line) { line[70] = '\0'; }), 12),
      PDB.fitted("NulInResidueName", editedHelix([](std::string& line) { line[19] = '\0'; }, 4),
                 12),
      PDB.refused("NulInRecordName", std::string("ATOM\0\0", 6) + helix12.substr(6),
                  "Invalid Record: ATOM\\x00\\x00"),
      // A classic Mac file is one line to the reader: one atom at most.
      PDB.refused("CarriageReturnsOnly", joined(helixTrace(12), "\r"), "1 C-alpha atoms"),
      PDB.fitted("CarriageReturnLineFeed", joined(helixTrace(12), "\r\n"), 12),
      PDB.fitted("NoFinalNewline", helix12.substr(0, helix12.size() - 1), 12),
      PDB.refused("CoordinateNan", withCoordinate("     nan"), "Invalid coordinate"),
      PDB.refused("CoordinateNegativeNan", withCoordinate("    -nan"), "Invalid coordinate"),
      PDB.refused("CoordinateInf", withCoordinate("     inf"), "Invalid coordinate"),
      PDB.refused("CoordinateNegativeInfinity", withCoordinate("-Infinit"), "Invalid coordinate"),
      PDB.refused("CoordinateOverflow", withCoordinate("  1e+999"), "Invalid coordinate"),
      PDB.refused("CoordinateHuge", withCoordinate("  1e+308"), "Invalid coordinate"),
      PDB.refused("CoordinateOutOfRange", withCoordinate("1.0e+008"), "Invalid coordinate"),
      PDB.refused("CoordinateOutOfRangeNegative", withCoordinate("-1.00e08"), "Invalid coordinate"),
      PDB.refused("OccupancyNan",
                  editedHelix([](std::string& line) { line.replace(54, 6, "   nan"); }, 2),
                  "Invalid occupancy"),
      PDB.refused("OccupancyOverflow",
                  editedHelix([](std::string& line) { line.replace(54, 6, "1e+308"); }, 2),
                  "Invalid occupancy"),
      PDB.refused("TemperatureFactorInf",
                  editedHelix([](std::string& line) { line.replace(60, 6, "  -inf"); }, 7),
                  "Invalid temperature factor"),
      PDB.fitted("CoordinateTiny", withCoordinate("  1e-320"), 12),
      PDB.fitted("CoordinateHex", withCoordinate("  0x1p+3"), 12),
      PDB.fitted("CoordinatesFarApart",
                 // The widest values the eight coordinate columns hold.
                 joined(trace({{-999.999, -999.999, -999.999},
                               {9999.999, -999.999, 9999.999},
                               {-999.999, 9999.999, 9999.999},
                               {9999.999, 9999.999, -999.999}})),
                 4),
      PDB.fitted("SerialsPastTwoToThe63",
                 "MODEL     9223372036854775808\n" + editedHelix([](std::string& line) {
                   line.replace(6, 5, "99999");
                 }) + "TER   18446744073709551616999999      ALA A  12\nENDMDL\n",
                 12),
      // A 20-digit serial pushes every later field right: the residue columns
      // then hold digits of the serial, the same for every atom.
      PDB.refused("SerialsPastTwoToThe63Misaligned",
                  editedHelix([](std::string& line) { line.insert(6, "184467440737095516"); }),
                  "Invalid coordinate"),
      PDB.fitted("NegativeSerials",
                 editedHelix([](std::string& line) { line.replace(6, 5, "-9999"); }), 12),
      PDB.fitted("ModelWithoutEndmdl", "MODEL        1\n" + helix12, 12),
      PDB.fitted("EndmdlWithoutModel", helix12 + "ENDMDL\n", 12),
      // The open model is dropped, but its open chain runs on into the next.
      PDB.refused(
          "ModelInsideModel",
          "MODEL        1\n" + joined(helixTrace(5)) + "MODEL        2\n" + helix12 + "ENDMDL\n",
          "already exists"),
      PDB.refused("DuplicateModels",
                  "MODEL        1\n" + helix12 + "ENDMDL\nMODEL        1\n" + helix12 + "ENDMDL\n",
                  "Duplicate model identifier"),
      PDB.refused("DuplicateResidues", helix12 + helix12, "already exists"),
      PDB.fitted("ChainsNamedXAndY", joined(trace(helix(6), "x") + trace(helix(12), "y")), 18),
      // Every one-character identifier is taken: the curves get two-character
      // chains, which the viewer script cannot select.
      {"EveryOneCharacterChainIdentifierTaken", "input.pdb", text(chainOfEveryName()),
       Outcome::FittedWithoutScript, "62"},
      // Even then the curves get chains, with longer identifiers.
      {"EveryShortChainIdentifierTaken", "input.pdb", text(everyShortChainTaken),
       Outcome::FittedWithoutScript, "2"},
      {"UnsafeStructureName", "semi;colon.pdb", text(helix12), Outcome::FittedWithoutScript, "12"},
      PDB.refused(
          "HeaderOnly",
          "HEADER    NOTHING HERE                            01-JAN-00   1NIL              \n",
          "0 C-alpha atoms"),
      PDB.refused(
          "LigandsOnly",
          "HETATM    1  O   HOH A 101       1.000   2.000   3.000  1.00 20.00           O  \n"
          "HETATM    2 FE   HEM A 102       4.000   5.000   6.000  1.00 20.00          FE  \n",
          "0 C-alpha atoms"),
      PDB.refused(
          "NucleotidesOnly",
          "ATOM      1  P    DA B   1       1.000   2.000   3.000  1.00 20.00           P  \n"
          "ATOM      2  P    DT B   2       4.000   5.000   6.000  1.00 20.00           P  \n",
          "0 C-alpha atoms"),
      PDB.refused("NoCAlpha", joined(withoutCAlpha(8)), "0 C-alpha atoms"),
      PDB.refused("OneCAlpha", joined(helixTrace(1) + withoutCAlpha(3)), "1 C-alpha atoms"),
      PDB.fitted("TwoCAlpha", joined(helixTrace(2)), 2),
      PDB.fitted("ThreeCAlpha", joined(helixTrace(3)), 3),
      PDB.fitted("TwoIdenticalCAlpha", joined(trace({{1, 2, 3}, {1, 2, 3}})), 2),
  };
}

// Degenerate geometry, at every degree: the fit must stay finite.
std::vector<TortureCase> geometryCases() {
  std::vector<std::pair<std::string, std::vector<Position>>> shapes;
  std::vector<Position> same, straight, diagonal, zigzag, circle, backAndForth;
  for (int k = 0; k < 12; k++) {
    same.push_back({1.5, -2.25, 3.0});
    straight.push_back({3.8 * k, 0, 0});
    diagonal.push_back({1.0 * k - 5, 2.0 * k, -1.5 * k});
    zigzag.push_back({3.8 * k, 3.0 * (k % 2), 0});
    circle.push_back({5 * std::cos(k / 2.0), 5 * std::sin(k / 2.0), 7});
    // Along a line and back: the last point meets the first.
    backAndForth.push_back({3.8 * (k < 6 ? k : 11 - k), 1, 1});
  }
  shapes = {{"IdenticalPoints", same},      {"StraightOnAxis", straight},
            {"StraightDiagonal", diagonal}, {"PlanarZigzag", zigzag},
            {"PlanarCircle", circle},       {"LastMeetsFirst", backAndForth}};
  std::vector<TortureCase> cases;
  for (const auto& [name, positions] : shapes) {
    for (std::string degree : {"1", "2", "3"}) {
      cases.push_back(PDB.fitted(name + "Degree" + degree, joined(trace(positions)),
                                 static_cast<int>(positions.size()), degree));
    }
  }
  return cases;
}

// Every length of the ATOM lines of a trace, from nothing to past the
// charge columns: the reader needs 60 characters, up to the occupancy.
std::vector<TortureCase> lineLengthCases() {
  std::vector<TortureCase> cases;
  for (size_t length = 0; length <= 90; length++) {
    std::vector<std::string> lines = helixTrace(5);
    for (auto& line : lines) line = (line + std::string(10, ' ')).substr(0, length);
    const std::string label = "AtomLineOfLength" + std::to_string(length);
    const std::string content = joined(lines);
    if (length == 0)
      cases.push_back(PDB.refused(label, content, "0 C-alpha atoms"));
    else if (length < 4)
      cases.push_back(PDB.refused(label, content, "Invalid Record"));
    else if (length < 60)
      cases.push_back(PDB.refused(label, content, "Record too short"));
    else
      cases.push_back(PDB.fitted(label, content, 5));
  }
  return cases;
}

// ---------------------------------------------------------------------------
// PDBx/mmCIF input, told by content: the same ends for damage in the CIF
// syntax, in the _atom_site table and in the compressed stream.

// The _atom_site table of a generated file: column names, then rows of
// values in their order.
struct CifTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// The C-alpha atoms of the 12-residue helix, with the columns a minimal
// file holds.
CifTable cifHelix(int residues = 12) {
  CifTable table{{"group_PDB", "id", "label_atom_id", "label_comp_id", "label_asym_id",
                  "label_seq_id", "Cartn_x", "Cartn_y", "Cartn_z", "pdbx_PDB_model_num"},
                 {}};
  for (int k = 0; k < residues; k++) {
    const Position at = helixPosition(k);
    const std::string serial = std::to_string(k + 1);
    table.rows.push_back({"ATOM", serial, "CA", "ALA", "A", serial, format("%.3f", at.x),
                          format("%.3f", at.y), format("%.3f", at.z), "1"});
  }
  return table;
}

size_t columnOf(const CifTable& table, const std::string& column) {
  for (size_t k = 0; k < table.columns.size(); k++) {
    if (table.columns[k] == column) return k;
  }
  ADD_FAILURE() << "no column " << column;
  return 0;
}

// One data block: line 0 "data_test", line 1 "loop_", a line per column,
// then a line per row (row k on line 12 + k with the usual ten columns).
std::string cifText(const CifTable& table, const std::string& newline = "\n") {
  std::string text = "data_test" + newline + "loop_" + newline;
  for (const std::string& column : table.columns) text += "_atom_site." + column + newline;
  for (const auto& row : table.rows) {
    std::string line;
    for (const std::string& value : row) line += (line.empty() ? "" : " ") + value;
    text += line + newline;
  }
  return text;
}

// The helix file after an edit of its table.
std::string editedCif(const std::function<void(CifTable&)>& edit) {
  CifTable table = cifHelix();
  edit(table);
  return cifText(table);
}

std::string withoutColumn(const std::string& column) {
  return editedCif([&](CifTable& table) {
    const size_t at = columnOf(table, column);
    table.columns.erase(table.columns.begin() + at);
    for (auto& row : table.rows) row.erase(row.begin() + at);
  });
}

// The helix with one value of its sixth row replaced.
std::string withCifValue(const std::string& column, const std::string& value) {
  return editedCif([&](CifTable& table) { table.rows[5][columnOf(table, column)] = value; });
}

std::vector<TortureCase> mmcifCases() {
  static const auto helixText = [] { return cifText(cifHelix()); };
  static const auto megabyte = [] { return std::string(1 << 20, 'x'); };
  const std::string helix12 = helixText();
  const std::string body = helix12.substr(helix12.find('\n') + 1);  // without "data_test"
  const std::string badCoordinate = "Invalid coordinate (_atom_site row 6)";
  return {
      CIF.fitted("CifHelix", helix12, 12),
      CIF.fitted("CifCarriageReturnLineFeed", cifText(cifHelix(), "\r\n"), 12),
      CIF.fitted("CifCarriageReturnsOnly", cifText(cifHelix(), "\r"), 12),
      CIF.fitted("CifNoFinalNewline", helix12.substr(0, helix12.size() - 1), 12),
      CIF.fitted("CifCommentsAndBlankLinesFirst", "# made by hand\n\n   \n#\n" + helix12, 12),
      CIF.fitted(
          "CifMegabyteLine",
          [] { return "data_test\n_struct.title " + megabyte() + "\n" + helixText().substr(10); },
          12),
      CIF.fitted(
          "CifOneValuePerLine",
          [] {
            std::string text = helixText();
            const size_t rows = text.find("ATOM");
            std::replace(text.begin() + rows, text.end(), ' ', '\n');
            return text;
          },
          12),
      CIF.fitted("CifQuotedValues", editedCif([](CifTable& table) {
                   for (auto& row : table.rows) {
                     row[3] = "\"ALA\"";
                     row[4] = "'A'";
                   }
                 }),
                 12),
      // Only the first block is read.
      CIF.fitted("CifSecondBlockIgnored", helix12 + "data_other\n_entry.id ?\n", 12),
      CIF.compressed(
          "CifGzipFine", [] { return gzipped(helixText()); }, Outcome::Fitted, "12"),
      CIF.compressed(
          "CifGzipTruncated",
          [] { return gzipped(helixText()).substr(0, gzipped(helixText()).size() / 2); },
          Outcome::Refused, "Damaged compressed file: input.cif.gz"),
      CIF.compressed(
          "CifGzipWithoutEnd",
          [] { return gzipped(helixText()).substr(0, gzipped(helixText()).size() - 8); },
          Outcome::Refused, "Damaged compressed file: input.cif.gz"),
      CIF.refused("CifLoopCutShort",
                  editedCif([](CifTable& table) { table.rows.back().resize(5); }),
                  "Wrong number of values in the loop: input.cif on line: 1"),
      CIF.refused("CifMissingCoordinateColumn", withoutColumn("Cartn_z"),
                  "Missing column _atom_site.Cartn_z: input.cif"),
      CIF.refused("CifNoCoordinateColumns", editedCif([](CifTable& table) {
                    table.columns.resize(6);
                    for (auto& row : table.rows) row.resize(6);
                  }),
                  "No _atom_site table: input.cif"),
      CIF.refused("CifMissingAtomNameColumn", withoutColumn("label_atom_id"),
                  "Missing column _atom_site.auth_atom_id: input.cif"),
      CIF.refused("CifCoordinateNotANumber", withCifValue("Cartn_y", "12.3x5"), badCoordinate),
      CIF.refused("CifCoordinateUnknown", withCifValue("Cartn_x", "?"), badCoordinate),
      CIF.refused("CifCoordinateInapplicable", withCifValue("Cartn_z", "."), badCoordinate),
      CIF.refused("CifCoordinateNan", withCifValue("Cartn_x", "nan"), badCoordinate),
      CIF.refused("CifCoordinateInfinite", withCifValue("Cartn_y", "-inf"), badCoordinate),
      CIF.refused("CifCoordinateHuge", withCifValue("Cartn_z", "1e+308"), badCoordinate),
      CIF.refused("CifOccupancyNotANumber", editedCif([](CifTable& table) {
                    table.columns.push_back("occupancy");
                    for (auto& row : table.rows) row.push_back("1.00");
                    table.rows[2].back() = "1.0.0";
                  }),
                  "Invalid occupancy (_atom_site row 3): input.cif"),
      CIF.refused("CifDataLineOnly", "data_\n", "No _atom_site table: input.cif"),
      CIF.refused("CifBlockNameOnly", "data_x", "No _atom_site table: input.cif"),
      CIF.refused("CifEmptyLoop", editedCif([](CifTable& table) { table.rows.clear(); }),
                  "0 C-alpha atoms"),
      CIF.refused("CifDuplicateAtom",
                  editedCif([](CifTable& table) { table.rows.push_back(table.rows[3]); }),
                  "already exists: CA (_atom_site row 13): input.cif"),
      CIF.refused("CifDuplicateColumn", editedCif([](CifTable& table) {
                    table.columns.push_back("Cartn_x");
                    for (auto& row : table.rows) row.push_back("1.0");
                  }),
                  "duplicate tag _atom_site.Cartn_x: input.cif on line: 1"),
      CIF.refused("CifTagWithoutValue", "data_test\n_struct.title\n" + body,
                  "_struct.title has no value: input.cif on line: 1"),
      CIF.refused("CifUnterminatedQuote", withCifValue("label_asym_id", "'A"),
                  "unterminated 'string': input.cif on line: 17"),
      CIF.refused("CifUnterminatedTextField", "data_test\n_struct.title\n;never closed\n" + body,
                  "unterminated text field: input.cif on line: 26"),
      CIF.refused("CifBinaryAfterDataLine", "data_test\n" + binaryNoise(4096),
                  "parse error: input.cif on line: "),
      CIF.refused("CifNulBytesAfterDataLine", "data_test\n" + std::string(4096, '\0'),
                  "parse error: input.cif on line: 1"),
      CIF.refused(
          "CifMegabyteOfGarbage", [] { return "data_test\n" + megabyte() + "\n"; },
          "parse error: input.cif on line: 1"),
      CIF.refused("CifPdbRecordsAfterDataLine", "data_test\n" + joined(helixTrace(12)),
                  "parse error: input.cif on line: 1"),
      CIF.refused("CifNucleotidesOnly", editedCif([](CifTable& table) {
                    for (auto& row : table.rows) {
                      row[2] = "P";
                      row[3] = "DA";
                    }
                  }),
                  "0 C-alpha atoms"),
      CIF.refused("CifOneCAlpha", cifText(cifHelix(1)), "1 C-alpha atoms"),
  };
}

// ---------------------------------------------------------------------------
// The checks

bool hasControlCharacter(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// The structure name that names the outputs: the file name up to its first dot.
std::string structureName(const std::string& fileName) {
  return fileName.substr(0, fileName.find('.'));
}

// The rebuilt structure of an mmCIF input (named *.cif here) is mmCIF.
std::vector<fs::path> outputsOf(const TortureCase& c, const fs::path& scratch) {
  const std::string name = structureName(c.fileName);
  const std::string report = c.degree == "1" ? "-linear-fit.log" : "-nonlinear-fit.log";
  const bool mmcif = c.fileName.find(".cif") != std::string::npos;
  const std::string rebuilt = mmcif ? ".modified.cif" : ".modified.pdb";
  return {scratch / "output" / (name + report), scratch / "output" / (name + rebuilt),
          scratch / "output" / (name + ".pml")};
}

void expectFitted(const TortureCase& c, const testing_support::RunResult& result,
                  const fs::path& scratch) {
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_FALSE(hasNonFiniteNumber(result.out)) << result.out;
  const bool withScript = c.outcome == Outcome::Fitted;
  int warnings = 0;
  for (const std::string& line : nonEmptyLines(result.out)) {
    EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    warnings += line.find("Warning") != std::string::npos;
  }
  EXPECT_EQ(warnings, withScript ? 0 : 1) << result.out;
  std::vector<fs::path> outputs = outputsOf(c, scratch);
  if (!withScript) {
    EXPECT_FALSE(fs::exists(outputs.back()));
    EXPECT_NE(result.out.find("Warning: viewer script"), std::string::npos) << result.out;
    outputs.pop_back();
  }
  for (const fs::path& output : outputs) {
    ASSERT_TRUE(fs::exists(output)) << output;
    std::string content = readWholeFile(output);
    EXPECT_FALSE(content.empty()) << output;
    EXPECT_FALSE(hasNonFiniteNumber(content)) << output << "\n" << content;
  }
  std::string report = readWholeFile(outputs.front());
  EXPECT_NE(report.find("Number of residues: " + c.expectation + "\n"), std::string::npos)
      << report;
}

void expectRefused(const TortureCase& c, const testing_support::RunResult& result,
                   const fs::path& scratch) {
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  std::vector<std::string> lines = nonEmptyLines(result.out);
  ASSERT_FALSE(lines.empty());
  const std::string& last = lines.back();
  // One line, the last, says what went wrong, naming the file as given.
  EXPECT_TRUE(last.rfind("Error: ", 0) == 0 || last.rfind("File ", 0) == 0) << last;
  int errorLines = 0;
  for (const std::string& line : lines) errorLines += line.rfind("Error", 0) == 0;
  EXPECT_LE(errorLines, 1) << result.out;
  EXPECT_FALSE(hasControlCharacter(last)) << last;
  std::string shownName;
  for (unsigned char ch : c.fileName) {
    shownName += ch < 0x20 ? format("\\x%02x", ch) : std::string(1, static_cast<char>(ch));
  }
  EXPECT_NE(last.find("\"" + shownName + "\""), std::string::npos) << last;
  EXPECT_NE(last.find(c.expectation), std::string::npos) << last;
  // Refused before anything is written.
  EXPECT_TRUE(fs::is_empty(scratch / "output")) << "outputs written by a refused run";
}

class Torture : public ::testing::TestWithParam<TortureCase> {};

TEST_P(Torture, EndsWithAllOutputsOrOneClearLine) {
  const TortureCase& c = GetParam();
  fs::path scratch = testing_support::makeRunDirectory("torture");
  ASSERT_FALSE(scratch.empty());
  c.make(scratch / c.fileName);
  // The time limit only stops a hang: a run that needs it fails with 124.
  auto result =
      testing_support::runTool({"--pdbfile", c.fileName, "--maxdegree", c.degree}, scratch, 300);
  EXPECT_EQ(result.err, "");
  if (c.outcome == Outcome::Refused)
    expectRefused(c, result, scratch);
  else
    expectFitted(c, result, scratch);
  fs::remove_all(scratch);
}

std::string caseName(const ::testing::TestParamInfo<TortureCase>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(Files, Torture, ::testing::ValuesIn(fileCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Geometry, Torture, ::testing::ValuesIn(geometryCases()), caseName);
INSTANTIATE_TEST_SUITE_P(LineLengths, Torture, ::testing::ValuesIn(lineLengthCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Mmcif, Torture, ::testing::ValuesIn(mmcifCases()), caseName);

}  // namespace
