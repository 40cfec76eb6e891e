// The one translation unit that includes gemmi's CIF parser: its headers
// take long to compile, and nothing else needs them.
#include "libvorn/MmcifParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <gemmi/cif.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/FieldText.h"
#include "libvorn/Model.h"
#include "libvorn/PolymerChain.h"
#include "libvorn/Residue.h"
#include "libvorn/ResidueKinds.h"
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

// The text in lower case, for the values of a dictionary's enumerations,
// which mmCIF compares without case.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The key of a residue in ModelCIF's per-residue quality table: its model
// (empty when the table names none), label_asym_id and label_seq_id, told
// apart by a byte no identifier holds.
std::string confidenceKey(const std::string& model, const std::string& asym,
                          const std::string& seq) {
  return model + '\0' + asym + '\0' + seq;
}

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
  // each with its residues in order of first sight. Residues of rows only
  // the polymer rule may take (candidates) sit among them under an index of
  // their own; the sight is the row that first named a residue, chain or
  // model, where a standard row counts apart, so that the standard rule
  // orders the tree as if candidates had never been read.
  static constexpr size_t NEVER = static_cast<size_t>(-1);
  struct ResidueBuild {
    std::shared_ptr<Residue> residue;
    PolymerChain::Standing standing;
    size_t sight;
    // A row the standard rule would not have read at all was damaged: the
    // residue is left out instead of failing the reading.
    bool damaged;
  };
  struct ChainBuild {
    std::shared_ptr<Chain> chain;
    std::vector<ResidueBuild> residues;
    std::unordered_map<std::string, size_t> residueIndex;
    std::unordered_map<std::string, size_t> candidateIndex;
    size_t standardSight = NEVER;
    // Filled when the tree is put together.
    std::vector<bool> kept;
    size_t order = NEVER;
  };
  struct ModelBuild {
    std::shared_ptr<Model> model;
    std::vector<ChainBuild> chains;
    std::unordered_map<std::string, size_t> chainIndex;
    size_t standardSight = NEVER;
    size_t order = NEVER;
  };

  void requireColumns(cif::Block& block, cif::Table& table) const;
  void readRow(cif::Table::Row& row, size_t index);
  void readCandidateRow(cif::Table::Row& row, size_t index, const std::string& residue_name);
  void readPeptideComponents(cif::Block& block);
  std::string value(cif::Table::Row& row, Column column) const;
  std::string value(cif::Table::Row& row, const ColumnPair& pair) const;
  double coordinate(cif::Table::Row& row, Column column, size_t index) const;
  float factor(cif::Table::Row& row, Column column, float absent, size_t index) const;
  std::shared_ptr<Atom> makeAtom(cif::Table::Row& row, size_t index) const;
  void readSecondaryStructure(cif::Block& block, const std::string& category);
  void readStatedConfidence(cif::Block& block);
  void readExperimentalMethod(cif::Block& block);
  void noteStatedConfidence(cif::Table::Row& row, const std::string& model, Residue& residue);
  Residue& residueFor(const std::string& model, const std::string& chain,
                      const std::string& residue, const std::string& residue_name, size_t index);
  ChainBuild& chainFor(const std::string& model, const std::string& chain);
  void weighCandidates(const ModelBuild& modelBuild, ChainBuild& chainBuild);
  std::unique_ptr<ProteinStructure> assemble();
  bool polymerRule() const { return _parser.getResidueRule() == ResidueRule::POLYMER; }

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
  // Components the file's own dictionary calls peptide-linking.
  std::unordered_set<std::string> _peptides;
  // Polymer-only residues taken, with the row that first named them.
  std::vector<std::pair<size_t, ResidueLabel>> _taken;
  // The pLDDT of each residue that ModelCIF's _ma_qa_metric_local states,
  // by confidenceKey; the model is part of the key when the table names it.
  std::unordered_map<std::string, float> _confidence;
  bool _confidenceByModel = false;
};

std::unique_ptr<ProteinStructure> MmcifParser::Reading::read(cif::Block& block) {
  std::string identifier = cif::as_string(block.find_value("_entry.id"));
  _structure = std::make_unique<ProteinStructure>(identifier.empty() ? block.name : identifier);
  _structure->appendDescription(cif::as_string(block.find_value("_struct.title")));
  readSecondaryStructure(block, "_struct_conf.");
  readSecondaryStructure(block, "_struct_sheet_range.");
  readPeptideComponents(block);
  readStatedConfidence(block);
  readExperimentalMethod(block);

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
  _parser.noteChainSeen(value(row, CHAIN_NAME));
  if (group != "ATOM" && group != "HETATM") return;
  const std::string residue_name = value(row, RESIDUE_NAME);
  if (residue_name.size() != 3 || (group == "HETATM" && residue_name != "MSE")) {
    readCandidateRow(row, index, residue_name);
    return;
  }

  std::shared_ptr<Atom> atom = makeAtom(row, index);
  const std::string model = row.has(MODEL) ? value(row, MODEL) : "1";
  const std::string chain = value(row, CHAIN_NAME);
  const std::string residue = value(row, SEQUENCE_NUMBER) + value(row, INSERTION);
  Residue& open = residueFor(model, chain, residue, residue_name, index);
  noteStatedConfidence(row, model, open);
  if (!_selector.acceptAtom(atom.get())) return;
  try {
    open.addAtom(atom);
  } catch (const ExistenceError& error) {
    // The same atom twice in a residue: the row tells where.
    throw ParserError(std::string(error.what()) + " " + rowText(index), _name);
  }
}

// Rows outside every polymer (waters, ligands) carry no label_seq_id; of
// the rest, waters, ions, nucleotides and the ligands a residue table knows
// are left out at once, unless the file's dictionary calls the component
// peptide-linking.
void MmcifParser::Reading::readCandidateRow(cif::Table::Row& row, size_t index,
                                            const std::string& residue_name) {
  if (row.has(LABEL_SEQ) && !row.has2(LABEL_SEQ)) return;
  if (residue_name.empty()) return;
  const TabulatedKind kind = tabulatedKind(residue_name);
  const bool aminoAcid = kind == TabulatedKind::AMINO_ACID || _peptides.count(residue_name) != 0;
  if (kind == TabulatedKind::OTHER && !aminoAcid) return;

  const std::string model = row.has(MODEL) ? value(row, MODEL) : "1";
  const std::string chain = value(row, CHAIN_NAME);
  const std::string residue = value(row, SEQUENCE_NUMBER) + value(row, INSERTION);
  ChainBuild& chainBuild = chainFor(model, chain);
  auto found = chainBuild.candidateIndex.emplace(residue, chainBuild.residues.size());
  if (found.second) {
    auto made = std::make_shared<Residue>(residue);
    made->setName(residue_name, _parser.singleLetterCode(residue_name),
                  _parser.longName(residue_name));
    chainBuild.residues.push_back(
        {made, aminoAcid ? PolymerChain::Standing::AMINO_ACID : PolymerChain::Standing::CANDIDATE,
         index, false});
  }
  ResidueBuild& build = chainBuild.residues[found.first->second];
  if (build.damaged) return;
  noteStatedConfidence(row, model, *build.residue);
  // Under the polymer rule these rows are read as strictly as ATOM rows;
  // under the standard rule the tool never read them.
  try {
    std::shared_ptr<Atom> atom = makeAtom(row, index);
    if (!_selector.acceptAtom(atom.get())) return;
    try {
      build.residue->addAtom(atom);
    } catch (const ExistenceError& error) {
      throw ParserError(std::string(error.what()) + " " + rowText(index), _name);
    }
  } catch (const ParserError&) {
    if (polymerRule()) throw;
    build.damaged = true;
  }
}

void MmcifParser::Reading::readPeptideComponents(cif::Block& block) {
  cif::Table table = block.find("_chem_comp.", {"id", "?type"});
  if (!table.ok()) return;
  for (size_t index = 0; index < table.length(); index++) {
    cif::Table::Row row = table[static_cast<int>(index)];
    if (row.has2(1) && isPeptideLinking(cif::as_string(row[1]))) {
      _peptides.insert(cif::as_string(row[0]));
    }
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

MmcifParser::Reading::ChainBuild& MmcifParser::Reading::chainFor(const std::string& model,
                                                                 const std::string& chain) {
  auto foundModel = _modelIndex.emplace(model, _models.size());
  if (foundModel.second) _models.push_back({std::make_shared<Model>(model), {}, {}, NEVER, NEVER});
  ModelBuild& modelBuild = _models[foundModel.first->second];
  auto foundChain = modelBuild.chainIndex.emplace(chain, modelBuild.chains.size());
  if (foundChain.second)
    modelBuild.chains.push_back({std::make_shared<Chain>(chain), {}, {}, {}, NEVER, {}, NEVER});
  return modelBuild.chains[foundChain.first->second];
}

Residue& MmcifParser::Reading::residueFor(const std::string& model, const std::string& chain,
                                          const std::string& residue,
                                          const std::string& residue_name, size_t index) {
  if (_lastResidue && residue == _lastResidueKey && chain == _lastChain && model == _lastModel) {
    return *_lastResidue;
  }
  ChainBuild& chainBuild = chainFor(model, chain);
  ModelBuild& modelBuild = _models[_modelIndex[model]];
  if (modelBuild.standardSight == NEVER) modelBuild.standardSight = index;
  if (chainBuild.standardSight == NEVER) chainBuild.standardSight = index;

  auto foundResidue = chainBuild.residueIndex.emplace(residue, chainBuild.residues.size());
  if (foundResidue.second) {
    auto made = std::make_shared<Residue>(residue);
    made->setName(residue_name, _parser.singleLetterCode(residue_name),
                  _parser.longName(residue_name));
    chainBuild.residues.push_back({made, PolymerChain::Standing::STANDARD, index, false});
  }
  _lastResidue = chainBuild.residues[foundResidue.first->second].residue.get();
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

// A predicted model in ModelCIF states its local pLDDT per residue in
// _ma_qa_metric_local, keyed by label_asym_id and label_seq_id, under a
// metric that _ma_qa_metric describes. The metric of type "pLDDT" and mode
// "local" is taken, or else one of type "pLDDT in [0,1]", scaled to 0-100.
// Like the secondary structure, the table only annotates: a row that names
// no residue or holds no number is skipped, not refused.
void MmcifParser::Reading::readStatedConfidence(cif::Block& block) {
  cif::Table metrics = block.find("_ma_qa_metric.", {"id", "?type", "?mode"});
  if (!metrics.ok()) return;
  std::string metric;
  float scale = 0;
  for (size_t index = 0; index < metrics.length(); index++) {
    cif::Table::Row row = metrics[static_cast<int>(index)];
    if (!row.has2(1) || !row.has2(2) || lowerCase(cif::as_string(row[2])) != "local") continue;
    const std::string type = lowerCase(cif::as_string(row[1]));
    if (type == "plddt") {
      metric = cif::as_string(row[0]);
      scale = 1;
      break;
    }
    if (type == "plddt in [0,1]" && metric.empty()) {
      metric = cif::as_string(row[0]);
      scale = 100;
    }
  }
  if (metric.empty()) return;
  cif::Table values =
      block.find("_ma_qa_metric_local.",
                 {"metric_id", "metric_value", "label_asym_id", "label_seq_id", "?model_id"});
  if (!values.ok()) return;
  _confidenceByModel = values.has_column(4);
  for (size_t index = 0; index < values.length(); index++) {
    cif::Table::Row row = values[static_cast<int>(index)];
    if (!row.has2(0) || cif::as_string(row[0]) != metric || !row.has2(2) || !row.has2(3)) continue;
    if (_confidenceByModel && !row.has2(4)) continue;
    float value = 0;
    if (!row.has2(1) || !readNumber(cif::as_string(row[1]), std::strtof, value) ||
        !std::isfinite(value)) {
      continue;
    }
    const std::string model = _confidenceByModel ? cif::as_string(row[4]) : std::string();
    _confidence.emplace(confidenceKey(model, cif::as_string(row[2]), cif::as_string(row[3])),
                        value * scale);
  }
}

// _exptl states one row per method, a hybrid structure several; unknown
// (?) and inapplicable (.) values state none.
void MmcifParser::Reading::readExperimentalMethod(cif::Block& block) {
  cif::Table methods = block.find("_exptl.", {"method"});
  if (!methods.ok()) return;
  std::string& stated = _parser._experimental_method;
  for (size_t index = 0; index < methods.length(); index++) {
    cif::Table::Row row = methods[static_cast<int>(index)];
    if (!row.has2(0)) continue;
    stated += (stated.empty() ? "" : "; ") + cif::as_string(row[0]);
  }
}

// The residue takes the confidence stated for the row's label_asym_id and
// label_seq_id, once.
void MmcifParser::Reading::noteStatedConfidence(cif::Table::Row& row, const std::string& model,
                                                Residue& residue) {
  if (_confidence.empty() || residue.getStatedConfidence()) return;
  auto found = _confidence.find(confidenceKey(_confidenceByModel ? model : std::string(),
                                              value(row, LABEL_ASYM), value(row, LABEL_SEQ)));
  if (found != _confidence.end()) residue.setStatedConfidence(found->second);
}

// Decides which residues of the chain enter the tree: the standard ones,
// and under the polymer rule the candidates the rule takes among them. A
// candidate of a residue the chain already has under the standard rule is
// another conformation of it, not a residue of its own. Either rule lists
// the candidates taken. The chain's order is the first sight of what it
// keeps.
void MmcifParser::Reading::weighCandidates(const ModelBuild& modelBuild, ChainBuild& chainBuild) {
  std::vector<ResidueBuild>& residues = chainBuild.residues;
  chainBuild.kept.assign(residues.size(), false);
  PolymerChain polymer;
  std::vector<size_t> members;
  for (size_t k = 0; k < residues.size(); k++) {
    const ResidueBuild& build = residues[k];
    if (build.standing != PolymerChain::Standing::STANDARD &&
        (build.damaged || chainBuild.residueIndex.count(build.residue->getIdentifier()) != 0)) {
      continue;
    }
    members.push_back(k);
    polymer.add(*build.residue, build.standing);
  }
  const std::vector<bool> taken = polymer.taken();
  for (size_t m = 0; m < members.size(); m++) {
    const ResidueBuild& build = residues[members[m]];
    bool keep = build.standing == PolymerChain::Standing::STANDARD;
    if (!keep && taken[m] && build.residue->getNumberOfAtoms() != 0 &&
        _selector.acceptResidue(build.residue.get())) {
      _taken.emplace_back(
          build.sight,
          ResidueLabel{modelBuild.model->getIdentifier(), chainBuild.chain->getIdentifier(),
                       build.residue->getIdentifier(), build.residue->getName()});
      keep = polymerRule();
    }
    chainBuild.kept[members[m]] = keep;
    if (keep && chainBuild.order == NEVER) chainBuild.order = build.sight;
  }
  if (!polymerRule()) chainBuild.order = chainBuild.standardSight;
}

// The tree is put together once every row is read, asking the selector at
// each level, so that a chain or residue met again further down the table
// (after the ligands of another chain, say) is one object, not two. Models
// and chains come in the order of first sight of what they keep; under the
// standard rule that is the first standard row, as if no other row had been
// read.
std::unique_ptr<ProteinStructure> MmcifParser::Reading::assemble() {
  std::vector<ModelBuild*> models;
  for (ModelBuild& modelBuild : _models) {
    for (ChainBuild& chainBuild : modelBuild.chains) {
      weighCandidates(modelBuild, chainBuild);
      modelBuild.order = std::min(modelBuild.order, chainBuild.order);
    }
    if (!polymerRule()) modelBuild.order = modelBuild.standardSight;
    if (modelBuild.order != NEVER) models.push_back(&modelBuild);
  }
  auto earlier = [](const auto* a, const auto* b) { return a->order < b->order; };
  std::stable_sort(models.begin(), models.end(), earlier);
  for (ModelBuild* modelBuild : models) {
    std::vector<ChainBuild*> chains;
    for (ChainBuild& chainBuild : modelBuild->chains) {
      if (chainBuild.order != NEVER) chains.push_back(&chainBuild);
    }
    std::stable_sort(chains.begin(), chains.end(), earlier);
    for (ChainBuild* chainBuild : chains) {
      for (size_t k = 0; k < chainBuild->residues.size(); k++) {
        Residue* residue = chainBuild->residues[k].residue.get();
        if (chainBuild->kept[k] && residue->getNumberOfAtoms() != 0 &&
            _selector.acceptResidue(residue)) {
          chainBuild->chain->addResidue(chainBuild->residues[k].residue);
        }
      }
      if (chainBuild->chain->getNumberOfResidues() != 0 &&
          _selector.acceptChain(chainBuild->chain.get())) {
        modelBuild->model->addChain(chainBuild->chain);
      }
    }
    if (modelBuild->model->getNumberOfChains() != 0 &&
        _selector.acceptModel(modelBuild->model.get())) {
      _structure->addModel(modelBuild->model);
    }
  }
  std::stable_sort(_taken.begin(), _taken.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& taken : _taken) _parser._polymer_only.push_back(taken.second);
  return std::move(_structure);
}

std::unique_ptr<ProteinStructure> MmcifParser::getStructure(std::string path,
                                                            const Selector& selector) const {
  return readFile(path, selector, "File is not a regular file");
}

// The syntax errors of the CIF parser name the line (counted here from
// zero, as the PDB reader counts); the errors found in the values name the
// row of the table.
std::unique_ptr<ProteinStructure> MmcifParser::getStructure(std::istream& input,
                                                            const std::string& name,
                                                            const Selector& selector) const {
  _polymer_only.clear();
  _chains_seen.clear();
  _experimental_method.clear();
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

}  // namespace vorn
