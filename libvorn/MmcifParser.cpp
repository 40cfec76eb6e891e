// The one translation unit that includes gemmi's CIF parser: its headers
// take long to compile, and nothing else needs them.
#include "libvorn/MmcifParser.h"

#include <boost/filesystem.hpp>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gemmi/cif.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/FieldText.h"
#include "libvorn/Model.h"
#include "libvorn/Residue.h"
#include "libvorn/StructureFormat.h"
#include "libvorn/exceptions/ExistenceError.h"
#include "libvorn/exceptions/ParserError.h"

namespace vorn {

namespace cif = gemmi::cif;

namespace {

// The _atom_site columns read, in the order of the Column enumeration. The
// first is required by the table lookup; the others may be missing.
// clang-format off
const std::vector<std::string> ATOM_SITE_TAGS = {
    "Cartn_x",           "Cartn_y",           "Cartn_z",          "?group_PDB",
    "?id",               "?type_symbol",      "?auth_atom_id",    "?label_atom_id",
    "?label_alt_id",     "?auth_comp_id",     "?label_comp_id",   "?auth_asym_id",
    "?label_asym_id",    "?auth_seq_id",      "?label_seq_id",    "?pdbx_PDB_ins_code",
    "?occupancy",        "?B_iso_or_equiv",   "?pdbx_formal_charge", "?pdbx_PDB_model_num",
};

enum Column {
  X, Y, Z, GROUP, SERIAL, ELEMENT, AUTH_ATOM, LABEL_ATOM, ALTERNATE, AUTH_COMP, LABEL_COMP,
  AUTH_ASYM, LABEL_ASYM, AUTH_SEQ, LABEL_SEQ, INSERTION, OCCUPANCY, B_FACTOR, CHARGE, MODEL,
};
// clang-format on

// Columns of which a row needs one, the author's where both are present.
struct ColumnPair {
  Column author, label;
  const char* name;
};
const ColumnPair ATOM_NAME = {AUTH_ATOM, LABEL_ATOM, "atom_id"};
const ColumnPair RESIDUE_NAME = {AUTH_COMP, LABEL_COMP, "comp_id"};
const ColumnPair CHAIN_NAME = {AUTH_ASYM, LABEL_ASYM, "asym_id"};
const ColumnPair SEQUENCE_NUMBER = {AUTH_SEQ, LABEL_SEQ, "seq_id"};

// mmCIF writes a formal charge as a signed integer; the tree keeps it as the
// PDB columns do ("2+"), and no charge at all for zero.
std::string pdbCharge(const std::string& value) {
  double charge = 0;
  if (!readNumber(value, std::strtod, charge) || charge == 0 || std::fabs(charge) > 9 ||
      charge != std::floor(charge)) {
    return "";
  }
  return std::to_string(static_cast<int>(std::fabs(charge))) + (charge > 0 ? "+" : "-");
}

// The columns of _struct_conf and _struct_sheet_range that name a range's
// ends, the author's names first; the RangeColumn enumeration follows this
// order. The table lookup needs a first column that every row has: the
// range's own id. The kind column exists only in _struct_conf.
// clang-format off
const std::vector<std::string> RANGE_TAGS = {
    "id",                    "?conf_type_id",          "?beg_auth_asym_id",
    "?beg_label_asym_id",    "?beg_auth_seq_id",       "?beg_label_seq_id",
    "?pdbx_beg_PDB_ins_code", "?end_auth_asym_id",     "?end_label_asym_id",
    "?end_auth_seq_id",      "?end_label_seq_id",      "?pdbx_end_PDB_ins_code",
};

enum RangeColumn {
  RANGE_ID, KIND, BEGIN_AUTH_ASYM, BEGIN_LABEL_ASYM, BEGIN_AUTH_SEQ, BEGIN_LABEL_SEQ, BEGIN_INSERTION,
  END_AUTH_ASYM, END_LABEL_ASYM, END_AUTH_SEQ, END_LABEL_SEQ, END_INSERTION,
};
// clang-format on

// Where a value was found, for messages: rows are counted from 1.
std::string rowText(size_t index) { return "(_atom_site row " + std::to_string(index + 1) + ")"; }

// The checks gemmi makes on a whole document (a tag without a value, a tag
// given twice) fail with "SOURCE:LINE in data_BLOCK: REASON", the line
// counted from one. The reason and the line, counted from zero as in every
// other message, are kept; a message of another form is kept whole.
ParserError documentError(const std::string& message, const std::string& name) {
  const std::string source = name + ":";
  const size_t digits = source.size();
  size_t end = digits;
  while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) end++;
  const size_t reason = message.find(": ", end);
  if (message.compare(0, digits, source) != 0 || end == digits || reason == std::string::npos ||
      message.compare(end, 9, " in data_") != 0) {
    return ParserError(message, name);
  }
  const unsigned long line = std::strtoul(message.c_str() + digits, nullptr, 10);
  return ParserError(message.substr(reason + 2), name, line == 0 ? 0 : line - 1);
}

}  // namespace

class MmcifParser::Reading {
 public:
  Reading(const MmcifParser& parser, const std::string& name, const Selector& selector)
      : _parser(parser), _name(name), _selector(selector) {}

  std::unique_ptr<ProteinStructure> read(cif::Block& block);

 private:
  // One model as it is being built: its chains in order of first sight,
  // each with its residues in order of first sight.
  struct ChainBuild {
    std::shared_ptr<Chain> chain;
    std::vector<std::shared_ptr<Residue>> residues;
    std::unordered_map<std::string, size_t> residueIndex;
  };
  struct ModelBuild {
    std::shared_ptr<Model> model;
    std::vector<ChainBuild> chains;
    std::unordered_map<std::string, size_t> chainIndex;
  };

  void requireColumns(cif::Block& block, cif::Table& table) const;
  void readRow(cif::Table::Row& row, size_t index);
  std::string value(cif::Table::Row& row, Column column) const;
  std::string value(cif::Table::Row& row, const ColumnPair& pair) const;
  double coordinate(cif::Table::Row& row, Column column, size_t index) const;
  float factor(cif::Table::Row& row, Column column, float absent, size_t index) const;
  std::shared_ptr<Atom> makeAtom(cif::Table::Row& row, size_t index) const;
  void readSecondaryStructure(cif::Block& block, const std::string& category);
  Residue& residueFor(const std::string& model, const std::string& chain,
                      const std::string& residue, const std::string& residue_name);
  std::unique_ptr<ProteinStructure> assemble();

  const MmcifParser& _parser;
  const std::string& _name;
  const Selector& _selector;
  std::unique_ptr<ProteinStructure> _structure;
  std::vector<ModelBuild> _models;
  std::unordered_map<std::string, size_t> _modelIndex;
  // The residue of the previous row and its keys: consecutive rows mostly
  // share their residue, which spares the lookups.
  Residue* _lastResidue = nullptr;
  std::string _lastModel, _lastChain, _lastResidueKey;
};

std::unique_ptr<ProteinStructure> MmcifParser::Reading::read(cif::Block& block) {
  std::string identifier = cif::as_string(block.find_value("_entry.id"));
  _structure = std::make_unique<ProteinStructure>(identifier.empty() ? block.name : identifier);
  _structure->appendDescription(cif::as_string(block.find_value("_struct.title")));
  readSecondaryStructure(block, "_struct_conf.");
  readSecondaryStructure(block, "_struct_sheet_range.");

  cif::Table table = block.find("_atom_site.", ATOM_SITE_TAGS);
  requireColumns(block, table);
  const size_t rows = table.length();
  for (size_t index = 0; index < rows; index++) {
    cif::Table::Row row = table[static_cast<int>(index)];
    readRow(row, index);
  }
  return assemble();
}

void MmcifParser::Reading::requireColumns(cif::Block& block, cif::Table& table) const {
  if (!block.find_values("_atom_site.Cartn_x").item() &&
      !block.find_values("_atom_site.Cartn_y").item()) {
    throw ParserError("No _atom_site table", _name);
  }
  for (const char* tag : {"Cartn_x", "Cartn_y", "Cartn_z"}) {
    if (!block.find_values(std::string("_atom_site.") + tag).item()) {
      throw ParserError(std::string("Missing column _atom_site.") + tag, _name);
    }
  }
  if (!table.ok()) throw ParserError("The _atom_site columns are not one table", _name);
  for (const ColumnPair& pair : {ATOM_NAME, RESIDUE_NAME, CHAIN_NAME, SEQUENCE_NUMBER}) {
    if (!table.has_column(pair.author) && !table.has_column(pair.label)) {
      throw ParserError(std::string("Missing column _atom_site.auth_") + pair.name, _name);
    }
  }
}

// Rows are kept as the PDB reader keeps records: ATOM rows of residues with
// three-letter names, and HETATM rows of selenomethionine, which stands in
// for methionine in many crystal structures. Ligands, water and nucleotides
// are left out.
void MmcifParser::Reading::readRow(cif::Table::Row& row, size_t index) {
  const std::string group = row.has(GROUP) ? value(row, GROUP) : "ATOM";
  const std::string residue_name = value(row, RESIDUE_NAME);
  if (residue_name.size() != 3) return;
  if (group == "HETATM" ? residue_name != "MSE" : group != "ATOM") return;

  std::shared_ptr<Atom> atom = makeAtom(row, index);
  const std::string model = row.has(MODEL) ? value(row, MODEL) : "1";
  const std::string chain = value(row, CHAIN_NAME);
  const std::string residue = value(row, SEQUENCE_NUMBER) + value(row, INSERTION);
  Residue& open = residueFor(model, chain, residue, residue_name);
  if (!_selector.acceptAtom(atom.get())) return;
  try {
    open.addAtom(atom);
  } catch (const ExistenceError& error) {
    // The same atom twice in a residue: the row tells where.
    throw ParserError(std::string(error.what()) + " " + rowText(index), _name);
  }
}

std::string MmcifParser::Reading::value(cif::Table::Row& row, Column column) const {
  return row.has(column) ? cif::as_string(row[column]) : std::string();
}

// The author's value where the row has one, else the label's.
std::string MmcifParser::Reading::value(cif::Table::Row& row, const ColumnPair& pair) const {
  if (row.has2(pair.author)) return cif::as_string(row[pair.author]);
  return value(row, pair.label);
}

// A coordinate that is missing, not a number, not finite or beyond what
// any coordinate field holds would poison every later figure.
double MmcifParser::Reading::coordinate(cif::Table::Row& row, Column column, size_t index) const {
  double number = 0;
  if (!readCoordinate(value(row, column), number)) {
    throw ParserError("Invalid coordinate " + rowText(index), _name);
  }
  return number;
}

// Occupancy and temperature factor play no part in the fit but are written
// back; a missing or unknown ("?") value takes the given default.
float MmcifParser::Reading::factor(cif::Table::Row& row, Column column, float absent,
                                   size_t index) const {
  const std::string text = value(row, column);
  if (text.empty()) return absent;
  float number = 0;
  if (!readNumber(text, std::strtof, number) || !std::isfinite(number)) {
    throw ParserError(
        std::string(column == OCCUPANCY ? "Invalid occupancy " : "Invalid temperature factor ") +
            rowText(index),
        _name);
  }
  return number;
}

std::shared_ptr<Atom> MmcifParser::Reading::makeAtom(cif::Table::Row& row, size_t index) const {
  const double x = coordinate(row, X, index);
  const double y = coordinate(row, Y, index);
  const double z = coordinate(row, Z, index);
  auto atom = std::make_shared<Atom>(value(row, ATOM_NAME));
  atom->setAtomicCoordinate<double>(x, y, z);
  const long long serial = std::strtoll(value(row, SERIAL).c_str(), nullptr, 10);
  atom->setSerialNumber(serial < 0 ? 0 : static_cast<size_t>(serial));
  const std::string alternate = value(row, ALTERNATE);
  if (!alternate.empty() && alternate[0] != ' ') atom->setAlternateLocation(alternate[0]);
  atom->setOccupancy(factor(row, OCCUPANCY, 1.0f, index));
  atom->setTemperatureFactor(factor(row, B_FACTOR, 0.0f, index));
  const std::string element = value(row, ELEMENT);
  if (element.size() <= 2) atom->setChemicalElementSymbol(element);
  atom->setCharge(pdbCharge(value(row, CHARGE)));
  return atom;
}

Residue& MmcifParser::Reading::residueFor(const std::string& model, const std::string& chain,
                                          const std::string& residue,
                                          const std::string& residue_name) {
  if (_lastResidue && residue == _lastResidueKey && chain == _lastChain && model == _lastModel) {
    return *_lastResidue;
  }
  auto foundModel = _modelIndex.emplace(model, _models.size());
  if (foundModel.second) _models.push_back({std::make_shared<Model>(model), {}, {}});
  ModelBuild& modelBuild = _models[foundModel.first->second];

  auto foundChain = modelBuild.chainIndex.emplace(chain, modelBuild.chains.size());
  if (foundChain.second) modelBuild.chains.push_back({std::make_shared<Chain>(chain), {}, {}});
  ChainBuild& chainBuild = modelBuild.chains[foundChain.first->second];

  auto foundResidue = chainBuild.residueIndex.emplace(residue, chainBuild.residues.size());
  if (foundResidue.second) {
    auto made = std::make_shared<Residue>(residue);
    made->setName(residue_name, _parser.singleLetterCode(residue_name),
                  _parser.longName(residue_name));
    chainBuild.residues.push_back(made);
  }
  _lastResidue = chainBuild.residues[foundResidue.first->second].get();
  _lastModel = model;
  _lastChain = chain;
  _lastResidueKey = residue;
  return *_lastResidue;
}

// Helices of _struct_conf (its turns are left out; strands are rare there
// but kept) and strands of _struct_sheet_range, named by the author's
// identifiers where the row has them, as the atoms are. These tables only
// annotate, so a row that names no residue is skipped, not refused.
void MmcifParser::Reading::readSecondaryStructure(cif::Block& block, const std::string& category) {
  cif::Table table = block.find(category, RANGE_TAGS);
  if (!table.ok()) return;
  for (size_t index = 0; index < table.length(); index++) {
    cif::Table::Row row = table[static_cast<int>(index)];
    auto one = [&row](int column) {
      return row.has2(column) ? cif::as_string(row[column]) : std::string();
    };
    auto text = [&row, &one](int author, int label) {
      return row.has2(author) ? cif::as_string(row[author]) : one(label);
    };
    SecondaryStructureRange range{SecondaryStructureRange::Kind::STRAND, "", "", "", ""};
    if (row.has(KIND)) {
      const std::string kind = cif::as_string(row[KIND]);
      if (kind.rfind("HELX", 0) == 0) {
        range.kind = SecondaryStructureRange::Kind::HELIX;
      } else if (kind.rfind("STRN", 0) != 0) {
        continue;
      }
    }
    range.firstChain = text(BEGIN_AUTH_ASYM, BEGIN_LABEL_ASYM);
    range.firstResidue = text(BEGIN_AUTH_SEQ, BEGIN_LABEL_SEQ) + one(BEGIN_INSERTION);
    range.lastChain = text(END_AUTH_ASYM, END_LABEL_ASYM);
    range.lastResidue = text(END_AUTH_SEQ, END_LABEL_SEQ) + one(END_INSERTION);
    if (range.firstResidue.empty() || range.lastResidue.empty()) continue;
    _structure->addSecondaryStructure(range);
  }
}

// The tree is put together once every row is read, asking the selector at
// each level, so that a chain or residue met again further down the table
// (after the ligands of another chain, say) is one object, not two.
std::unique_ptr<ProteinStructure> MmcifParser::Reading::assemble() {
  for (ModelBuild& modelBuild : _models) {
    for (ChainBuild& chainBuild : modelBuild.chains) {
      for (auto& residue : chainBuild.residues) {
        if (residue->getNumberOfAtoms() != 0 && _selector.acceptResidue(residue.get())) {
          chainBuild.chain->addResidue(residue);
        }
      }
      if (chainBuild.chain->getNumberOfResidues() != 0 &&
          _selector.acceptChain(chainBuild.chain.get())) {
        modelBuild.model->addChain(chainBuild.chain);
      }
    }
    if (modelBuild.model->getNumberOfChains() != 0 &&
        _selector.acceptModel(modelBuild.model.get())) {
      _structure->addModel(modelBuild.model);
    }
  }
  return std::move(_structure);
}

std::unique_ptr<ProteinStructure> MmcifParser::getStructure(std::string path) const {
  return getStructure(path, DefaultSelector());
}

std::unique_ptr<ProteinStructure> MmcifParser::getStructure(std::string path,
                                                            const Selector& selector) const {
  namespace fs = boost::filesystem;
  const fs::path file = fs::absolute(path);
  if (!fs::exists(file)) throw ParserError("File does not exist", path, 0);
  if (!fs::is_regular_file(file)) throw ParserError("File is not a regular file", path, 0);
  if (fs::file_size(file) == 0) throw ParserError("File is empty", path, 0);
  std::ifstream stream(path, std::ios::in | std::ios::binary);
  if (!stream) throw ParserError("Failed to open file", path, 0);
  return getStructure(stream, path, selector);
}

// The syntax errors of the CIF parser name the line (counted here from
// zero, as the PDB reader counts); the errors found in the values name the
// row of the table.
std::unique_ptr<ProteinStructure> MmcifParser::getStructure(std::istream& input,
                                                            const std::string& name,
                                                            const Selector& selector) const {
  const std::string text = readDecompressed(input, name);
  cif::Document document;
  try {
    document = cif::read_memory(text.data(), text.size(), name.c_str());
  } catch (const tao::pegtl::parse_error& error) {
    const auto& positions = error.positions();
    const size_t line = positions.empty() ? 1 : positions.front().line;
    throw ParserError(std::string(error.message()), name, line == 0 ? 0 : line - 1);
  } catch (const std::exception& error) {
    throw documentError(error.what(), name);
  }
  if (document.blocks.empty()) throw ParserError("No data block", name);
  Reading reading(*this, name, selector);
  try {
    return reading.read(document.blocks.front());
  } catch (const ExistenceError& error) {
    throw ParserError(error.what(), name);
  }
}

std::unique_ptr<std::map<const char*, std::string>> MmcifParser::getMeta(std::string path) const {
  return std::make_unique<std::map<const char*, std::string>>(
      std::map<const char*, std::string>{{"FILENAME", path}});
}

}  // namespace vorn
