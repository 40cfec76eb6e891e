/*
 * Streams a structure as a single _atom_site loop, row by row, without holding the atoms in
 * memory. The constructor writes the header at once, so creating the writer already produces
 * output. Real atoms and the curves' pseudo-atoms are both turned into a Row, and writeRow() alone
 * formats it, numbers it and sends it out. Serial numbers therefore follow the order of the calls,
 * and atoms meant to come first must be written first. The stream is held by reference and has to
 * outlive the writer.
 */
#include "results/MmcifStructureWriter.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "libvorn/Chain.h"
#include "libvorn/Residue.h"
#include "results/CurveSampleWriter.h"

namespace {

// clang-format off
const char* const COLUMNS[] = {
    "group_PDB",     "id",          "type_symbol",        "label_atom_id",
    "label_alt_id",  "label_comp_id", "label_asym_id",    "label_entity_id",
    "label_seq_id",  "pdbx_PDB_ins_code", "Cartn_x",      "Cartn_y",
    "Cartn_z",       "occupancy",   "B_iso_or_equiv",     "pdbx_formal_charge",
    "auth_seq_id",   "auth_comp_id", "auth_asym_id",      "auth_atom_id",
    "pdbx_PDB_model_num",
};
// clang-format on

bool startsWithWord(const std::string& text, const char* word) {
  // Only the text is lowercased, so the word must be given in lower case. "DATA_x" then matches
  // "data_", as CIF keywords ignore case.
  size_t n = std::char_traits<char>::length(word);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; i++) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

// Values that the CIF syntax would read as something else when bare.
bool needsQuotes(const std::string& text) {
  // A bare "." or "?" means no value or an unknown one in CIF, so text that really consists of
  // that character has to be quoted.
  if (text == "." || text == "?") return true;
  const char first = text[0];
  if (first == '_' || first == '#' || first == '$' || first == '\'' || first == '"' ||
      first == ';' || first == '[' || first == ']') {
    return true;
  }
  for (const char* word : {"data_", "save_", "loop_", "global_", "stop_"}) {
    if (startsWithWord(text, word)) return true;
  }
  // A bare value is printable ASCII only; a quoted one may hold any other
  // byte (an identifier read from quotes, or from a PDB file, may).
  for (unsigned char c : text) {
    if (c <= ' ' || c > '~') return true;
  }
  return false;
}

// A quote closes a quoted value only when a blank follows it.
bool closesEarly(const std::string& text, char quote) {
  // The last character is not looked at, since nothing inside the text follows it; cifValue()
  // checks it separately.
  for (size_t i = 0; i + 1 < text.size(); i++) {
    if (text[i] == quote && (text[i + 1] == ' ' || text[i + 1] == '\t')) return true;
  }
  return false;
}

// The residue number of the author: the residue identifier without its
// insertion code letter.
void splitResidueIdentifier(const std::string& identifier, std::string& number,
                            std::string& insertionCode) {
  // "100A" gives "100" and "A", while "-5" stays whole with no code. An identifier of a single
  // letter is kept as the number, so that the number does not end up empty.
  number = identifier;
  insertionCode.clear();
  if (!identifier.empty() && std::isalpha(static_cast<unsigned char>(identifier.back())) &&
      identifier.size() > 1) {
    number = identifier.substr(0, identifier.size() - 1);
    insertionCode = identifier.substr(identifier.size() - 1);
  }
}

// The sign counts wherever it stands: "1-" and "-1" both give "-1", and a lone "-" does too.
std::string charges(const std::string& pdbCharge) {
  // "2+" and "+2" in, "2" out; a lone sign is a charge of one.
  if (pdbCharge.empty()) return "";
  std::string digits, sign = "";
  for (char c : pdbCharge) {
    if (c == '-') sign = "-";
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  return sign + (digits.empty() ? "1" : digits);
}

void appendFixed(std::string& out, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  out += text;
}

}  // namespace

MmcifStructureWriter::MmcifStructureWriter(std::ostream& out, const std::string& name,
                                           const std::string& model)
    : out(out), model(model.empty() ? "1" : model) {
  // A block name holds no blanks; the structure name may.
  std::string block = name.empty() ? "tracefit" : name;
  for (char& c : block) {
    if (std::isspace(static_cast<unsigned char>(c))) c = '_';
  }
  // The rows carry no column names, so writeRow() must give its values in exactly the order of
  // COLUMNS.
  out << "data_" << block << "\n#\nloop_\n";
  for (const char* column : COLUMNS) out << "_atom_site." << column << "\n";
}

std::string MmcifStructureWriter::cifValue(const std::string& text) {
  if (text.empty()) return ".";
  // A value with a line break fits only in a text field, whose semicolons must each stand first on
  // a line; hence the breaks around them.
  if (text.find_first_of("\n\r") != std::string::npos) return "\n;" + text + "\n;\n";
  if (!needsQuotes(text)) return text;
  // Single quotes are tried first, then double, then a text field. An atom name such as O5' needs
  // none of them, as a quote inside a bare value is harmless, while a' b contains a blank and
  // comes out in double quotes.
  if (!closesEarly(text, '\'') && text.back() != '\'') return "'" + text + "'";
  if (!closesEarly(text, '"') && text.back() != '"') return "\"" + text + "\"";
  return "\n;" + text + "\n;\n";
}

// Follows the parent pointers unchecked, so the atom must belong to a residue and the residue to a
// chain.
void MmcifStructureWriter::writeAtom(const vorn::Atom& atom) {
  const vorn::Residue& residue = *atom.getParent();
  Row row;
  row.group = "ATOM";
  row.element = atom.getChemicalElementSymbol();
  row.atomName = atom.getIdentifier();
  const char alternate = atom.getAlternateLocation();
  // A blank means no alternate location; the field then stays empty and is written as ".".
  if (alternate != ' ') row.alternate = std::string(1, alternate);
  row.residueName = residue.getName();
  row.chain = residue.getParent()->getIdentifier();
  splitResidueIdentifier(residue.getIdentifier(), row.residueNumber, row.insertionCode);
  const std::array<double, 3> at = atom.getAtomicCoordinate<double>();
  row.x = at[0];
  row.y = at[1];
  row.z = at[2];
  row.occupancy = atom.getOccupancy();
  row.temperatureFactor = atom.getTemperatureFactor();
  row.charge = charges(atom.getCharge());
  writeRow(row);
}

// The element, residue name and charge are left empty, which writeRow() turns into "." or "?".
// HETATM and zero occupancy set these points apart from the model's ATOM rows.
void MmcifStructureWriter::writePseudoAtom(const std::string& chain, int segment,
                                           const std::string& atomName,
                                           const vorn::Point<double>& at) {
  Row row;
  row.group = "HETATM";
  row.atomName = atomName;
  row.chain = chain;
  row.residueNumber = std::to_string(segment);
  row.x = at.x();
  row.y = at.y();
  row.z = at.z();
  row.occupancy = 0;
  row.temperatureFactor = 0;
  writeRow(row);
}

void MmcifStructureWriter::writeControlPoints(const std::string& chain, int segment,
                                              const BezierCurve<double>& curve) {
  // Leaves out the first and last control points, where the curve starts and ends. Degree 3 gives
  // A1 and A2; a straight line of degree 1 gives no atoms.
  for (int j = 1; j < curve.getDegree(); j++) {
    writePseudoAtom(chain, segment, "A" + std::to_string(j), curve.getControlPoint(j));
  }
}

// The same points as the PDB file holds, t accumulated by repeated addition.
void MmcifStructureWriter::writeCurveSamples(const std::string& chain, int segment,
                                             const BezierCurve<double>& curve) {
  double t = 0;
  for (int s = 1; s <= CurveSampleWriter::SAMPLES; s++) {
    // Computing t as s * 0.001 could differ in the last bits and so, after rounding, in a printed
    // coordinate.
    t += 0.001;
    writePseudoAtom(chain, segment, CurveSampleWriter::sampleName(s), curve.getPoint(t));
  }
}

void MmcifStructureWriter::writeRow(const Row& row) {
  line.clear();
  // These four values each fill a label_ and an auth_ column, so they are quoted once and used
  // twice.
  const std::string residueName = cifValue(row.residueName);
  const std::string chain = cifValue(row.chain);
  const std::string atomName = cifValue(row.atomName);
  const std::string number = cifValue(row.residueNumber);
  // Words of the row, each followed by its separating blank.
  auto word = [this](std::string_view text) {
    line.append(text);
    line += ' ';
  };
  word(row.group);
  word(std::to_string(++serial));
  word(cifValue(row.element));
  word(atomName);
  word(cifValue(row.alternate));
  word(residueName);
  word(chain);
  word(".");
  word(number);
  // The last word before the coordinates gets no blank of its own, because each coordinate puts
  // one in front of itself.
  line += row.insertionCode.empty() ? "?" : cifValue(row.insertionCode);
  for (double coordinate : {row.x, row.y, row.z}) {
    line += ' ';
    // appendFixed takes over when appendFixed3 returns false, with the same three decimals.
    if (!CurveSampleWriter::appendFixed3(line, coordinate, 0)) appendFixed(line, coordinate, 3);
  }
  line += ' ';
  appendFixed(line, row.occupancy, 2);
  line += ' ';
  appendFixed(line, row.temperatureFactor, 2);
  line += ' ';
  word(row.charge.empty() ? "?" : row.charge);
  word(number);
  word(residueName);
  word(chain);
  word(atomName);
  line += model;
  line += '\n';
  out << line;
}
