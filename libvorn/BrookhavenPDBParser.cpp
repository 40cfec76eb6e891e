#include "libvorn/BrookhavenPDBParser.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/FieldText.h"
#include "libvorn/Model.h"
#include "libvorn/PolymerChain.h"
#include "libvorn/Printable.h"
#include "libvorn/Residue.h"
#include "libvorn/ResidueKinds.h"
#include "libvorn/StructureFormat.h"
#include "libvorn/exceptions/ExistenceError.h"
#include "libvorn/exceptions/ParserError.h"

namespace vorn {

namespace {

// The record names, in code order: a name's position is its code.
const char* const RECORD_NAMES[] = {
    "ATOM",   "ANISOU", "HETATM", "HEADER", "REMARK", "AUTHOR", "CAVEAT", "COMPND", "EXPDTA",
    "MDLTYP", "KEYWDS", "OBSLTE", "SOURCE", "SPLIT",  "SPRSDE", "TITLE",  "CISPEP", "CONECT",
    "DBREF",  "HELIX",  "SHEET",  "HET",    "LINK",   "MODRES", "MTRIX1", "MTRIX2", "MTRIX3",
    "REVDAT", "SEQADV", "SSBOND", "FORMUL", "HETNAM", "HETSYN", "SEQRES", "SITE",   "ENDMDL",
    "MODEL",  "TER",    "JRNL",   "NUMMDL", "DBREF1", "DBREF2", "CRYST1", "CRYST2", "CRYST3",
    "ORIGX1", "ORIGX2", "ORIGX3", "SCALE1", "SCALE2", "SCALE3", "MASTER", "END",    "FTNOTE",
    "TURN",   "TVECT",  "HYDBND", "SLTBRG", "SIGATM", "SIGUIJ",
};

// The records the reader acts on; all other names of the table are skipped.
enum RecordCode {
  ATOM_RECORD = 0,
  HETATM_RECORD = 2,
  HEADER_RECORD = 3,
  EXPDTA_RECORD = 8,
  TITLE_RECORD = 15,
  HELIX_RECORD = 19,
  SHEET_RECORD = 20,
  ENDMDL_RECORD = 35,
  MODEL_RECORD = 36,
  TER_RECORD = 37,
  END_RECORD = 52,
};

// Shortest lines that hold every column a record's handling reads.
constexpr size_t ATOM_MINIMUM_LENGTH = 60;    // up to where the temperature factor starts
constexpr size_t HETATM_MINIMUM_LENGTH = 17;  // up to where the residue name starts
constexpr size_t MODEL_MINIMUM_LENGTH = 10;   // MODEL and TITLE
constexpr size_t HEADER_IDENTIFIER_START = 62;

// Characters first to last (1-based, inclusive) of the line, or as many of
// them as the line holds.
std::string columns(const std::string& line, size_t first, size_t last) {
  if (line.size() < first) return "";
  return line.substr(first - 1, last - first + 1);
}

// Leading blanks are skipped and trailing characters ignored; no number at
// all reads as 0 (so do hybrid-36 serials such as "A0000"). The conversion
// saturates instead of overflowing, and a negative serial, which no valid
// file holds, reads as 0 rather than wrapping around to a huge number.
size_t toSerialNumber(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return value < 0 ? 0 : static_cast<size_t>(value);
}

// Whether the chain shows any atom, as getNumberOfAtoms() != 0 tells, but
// stopping at the first residue that shows one: the reader asks at every
// atom line, and counting would walk the whole chain each time, which makes
// reading a long chain take time in the square of its length.
bool holdsAtoms(const Chain& chain) {
  for (const Residue& residue : chain) {
    if (residue.begin() != residue.end()) return true;
  }
  return false;
}

// Text as other tools write it: printable ASCII and tabs, a line of a file
// with Windows line ends ending in a carriage return.
bool isPrintableText(const std::string& line) {
  const size_t end = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
  for (size_t k = 0; k < end; k++) {
    const unsigned char character = static_cast<unsigned char>(line[k]);
    if ((character < 0x20 && character != '\t') || character > 0x7e) return false;
  }
  return true;
}

}  // namespace

class BrookhavenPDBParser::Reading {
 public:
  Reading(const BrookhavenPDBParser& parser, const std::string& path, const Selector& selector,
          const std::string& identifier)
      : _parser(parser),
        _path(path),
        _selector(selector),
        _structure(std::make_unique<ProteinStructure>(identifier)),
        _line_number(0) {}

  std::unique_ptr<ProteinStructure> readAll(std::istream& input);

 private:
  // A residue of ATOM or HETATM records that only the polymer rule may take.
  // Under either rule it is gathered beside the tree, where it cannot change
  // how the records the standard rule takes form chains; its place is noted
  // when its first record is read: in the open chain after the open
  // residue, or at the start of the next chain of its identifier, or, when
  // no such chain comes, in a chain of its own after the chain it followed.
  struct Candidate {
    std::shared_ptr<Residue> residue;
    std::string chain;
    bool aminoAcid = false;
    // A record the standard rule would not have read at all was damaged:
    // the residue is left out instead of failing the reading.
    bool damaged = false;
    size_t sight = 0;
    std::shared_ptr<Chain> chainObject;
    std::shared_ptr<Residue> after;
    std::shared_ptr<Model> model;
    std::shared_ptr<Chain> follows;
  };

  void readCandidateLine(const std::string& line);
  std::shared_ptr<Candidate> openCandidate(const std::string& chain, const std::string& number,
                                           const std::string& name, bool aminoAcid);
  void readCandidateAtom(Candidate& candidate, const std::string& line);
  void claimWaitingCandidates();
  void completePolymer();
  void placeInChain(Chain& chain, const std::vector<Candidate*>& candidates);
  void placeOwnChain(const std::vector<Candidate*>& candidates);
  void noteTaken(const Candidate& candidate, const Chain& chain);
  bool isDropped(const Model* model) const;
  bool polymerRule() const { return _parser.getResidueRule() == ResidueRule::POLYMER; }

  void readLine(const std::string& line);
  void noteSkipped(const std::string& record);
  void refuseWithoutRecords() const;
  void readHeader(const std::string& line);
  void readTitle(const std::string& line);
  void readExperimentalMethod(const std::string& line);
  void readSecondaryStructure(const std::string& line, bool helix);
  void openModel(const std::string& line);
  void closeModel();
  void terminateChain();
  void endStructure();
  void readAtom(const std::string& line);
  void finish();

  void requireLength(const std::string& line, size_t length) const;
  double toCoordinate(const std::string& text) const;
  float toAtomFactor(const std::string& text, const std::string& field) const;
  static std::string elementSymbol(const std::string& text);
  static std::string formalCharge(const std::string& text);
  std::shared_ptr<Atom> makeAtom(const std::string& line) const;
  std::shared_ptr<Residue> makeResidue(const std::string& identifier,
                                       const std::string& name) const;
  void closeResidue();
  void closeChain();
  void addToOpenModel(const std::shared_ptr<Chain>& chain);

  const BrookhavenPDBParser& _parser;
  const std::string& _path;
  const Selector& _selector;
  std::unique_ptr<ProteinStructure> _structure;
  std::shared_ptr<Model> _model;
  std::shared_ptr<Chain> _chain;
  std::shared_ptr<Residue> _residue;
  unsigned long _line_number;
  // Lines of records the format defines, and the first line skipped.
  size_t _records_read = 0;
  std::string _first_skipped;
  unsigned long _first_skipped_line = 0;

  std::vector<std::shared_ptr<Candidate>> _candidates;
  // The candidate being read: records of other kinds (ANISOU) may come
  // between its atoms.
  std::shared_ptr<Candidate> _candidate;
  // Whether the last atom record read was a candidate's.
  bool _candidate_last = false;
  // Candidates of chains not yet opened in this model, by chain identifier.
  std::unordered_map<std::string, std::vector<Candidate*>> _waiting;
  // Chains closed in this model: later records of theirs (after TER) are
  // no part of the polymer.
  std::set<std::string> _closed_chains;
  std::shared_ptr<Chain> _last_chain;
  // Polymer-only residues taken, with the order they were met in.
  std::vector<std::pair<size_t, ResidueLabel>> _taken;
  // Models opened again before their ENDMDL, dropped from the tree but kept
  // alive to the end of the reading: their chains still name them as their
  // parent, and candidates may still hold those chains.
  std::vector<std::shared_ptr<Model>> _dropped;
};

// A damaged compressed stream or a failing disk must not pass for the end of
// the file: a half-read structure would be fitted as if it were whole. So the
// stream throws on a read failure, and the failure names the line reached.
std::unique_ptr<ProteinStructure> BrookhavenPDBParser::Reading::readAll(std::istream& input) {
  try {
    input.exceptions(std::ios::badbit);
    std::string line;
    while (std::getline(input, line)) {
      readLine(line);
      _line_number++;
    }
    refuseWithoutRecords();
    finish();
    completePolymer();
  } catch (const ExistenceError& error) {
    throw ParserError(error.what(), _path, _line_number);
  } catch (const boost::iostreams::gzip_error&) {
    throw ParserError("Damaged compressed file", _path, _line_number);
  } catch (const boost::iostreams::zlib_error&) {
    throw ParserError("Damaged compressed file", _path, _line_number);
  } catch (const std::ios_base::failure&) {
    throw ParserError("Failed to read file", _path, _line_number);
  }
  return std::move(_structure);
}

// Text of which no line is a record of the format is no PDB file that other
// records were added to: it is refused as the first line would have been.
void BrookhavenPDBParser::Reading::refuseWithoutRecords() const {
  if (_records_read == 0 && _parser._skipped_records.lines > 0) {
    throw ParserError("Invalid Record", printableAscii(_first_skipped), _first_skipped_line);
  }
}

void BrookhavenPDBParser::Reading::noteSkipped(const std::string& record) {
  if (_parser._skipped_records.lines == 0) {
    _first_skipped = record;
    _first_skipped_line = _line_number;
  }
  SkippedRecords& skipped = _parser._skipped_records;
  skipped.lines++;
  if (std::find(skipped.names.begin(), skipped.names.end(), record) != skipped.names.end()) return;
  if (skipped.names.size() < SkippedRecords::NAMES_KEPT) {
    skipped.names.push_back(record);
  } else {
    skipped.moreNames = true;
  }
}

void BrookhavenPDBParser::Reading::readLine(const std::string& line) {
  const std::string record = trimmed(columns(line, 1, 6));
  if (record.empty()) return;
  const int kind = _parser.parseRecord(record);
  if (kind != -1) _records_read++;
  switch (kind) {
    case -1:
      // A file that is not a structure file at all brings NUL bytes, control
      // and escape characters where a record name should be.
      if (!_parser._skip_unknown_records || !isPrintableText(line))
        throw ParserError("Invalid Record", printableAscii(record), _line_number);
      noteSkipped(record);
      return;
    case HEADER_RECORD: readHeader(line); break;
    case TITLE_RECORD: readTitle(line); break;
    case EXPDTA_RECORD: readExperimentalMethod(line); break;
    case HELIX_RECORD: readSecondaryStructure(line, true); break;
    case SHEET_RECORD: readSecondaryStructure(line, false); break;
    case MODEL_RECORD: openModel(line); break;
    case ENDMDL_RECORD: closeModel(); break;
    case TER_RECORD: terminateChain(); break;
    case END_RECORD: endStructure(); break;
    case ATOM_RECORD:
      requireLength(line, ATOM_MINIMUM_LENGTH);
      _parser.noteChainSeen(trimmed(columns(line, 21, 22)));
      if (trimmed(columns(line, 18, 20)).size() != 3) {
        readCandidateLine(line);
        return;
      }
      readAtom(line);
      break;
    case HETATM_RECORD:
      // Selenomethionine stands in for methionine in many crystal
      // structures; every other hetero group is left to the polymer rule.
      requireLength(line, HETATM_MINIMUM_LENGTH);
      _parser.noteChainSeen(trimmed(columns(line, 21, 22)));
      if (columns(line, 18, 20) != "MSE") {
        readCandidateLine(line);
        return;
      }
      requireLength(line, ATOM_MINIMUM_LENGTH);
      readAtom(line);
      break;
    default: break;
  }
}

// Waters, ions, nucleotides and the ligands a residue table knows are left
// out at once; the rest is gathered residue by residue.
void BrookhavenPDBParser::Reading::readCandidateLine(const std::string& line) {
  const std::string name = trimmed(columns(line, 18, 20));
  const TabulatedKind kind = name.empty() ? TabulatedKind::OTHER : tabulatedKind(name);
  if (kind == TabulatedKind::OTHER) return;
  const std::string chain = trimmed(columns(line, 21, 22));
  const std::string number = trimmed(trimmed(columns(line, 23, 26)) + columns(line, 27, 27));
  if (!_candidate || _candidate->chain != chain || _candidate->residue->getIdentifier() != number) {
    _candidate = openCandidate(chain, number, name, kind == TabulatedKind::AMINO_ACID);
  }
  _candidate_last = true;
  if (!_candidate->damaged) readCandidateAtom(*_candidate, line);
}

// A chain closed in this model (by TER, by another chain's records or by
// END) has ended its polymer: what follows under its identifier is a ligand
// or water of that chain, and the candidate is marked damaged so that its
// records are passed over.
std::shared_ptr<BrookhavenPDBParser::Reading::Candidate>
BrookhavenPDBParser::Reading::openCandidate(const std::string& chain, const std::string& number,
                                            const std::string& name, bool aminoAcid) {
  auto candidate = std::make_shared<Candidate>();
  candidate->residue = makeResidue(number, name);
  candidate->chain = chain;
  candidate->aminoAcid = aminoAcid;
  candidate->sight = _candidates.size();
  if (_chain && _chain->getIdentifier() == chain && (_residue || holdsAtoms(*_chain))) {
    candidate->chainObject = _chain;
    candidate->after = _residue;
  } else if (_closed_chains.count(chain) != 0) {
    candidate->damaged = true;
    return candidate;
  } else {
    candidate->model = _model;
    candidate->follows = _chain && (_residue || holdsAtoms(*_chain)) ? _chain : _last_chain;
    _waiting[chain].push_back(candidate.get());
  }
  _candidates.push_back(candidate);
  return candidate;
}

// Under the polymer rule a candidate's records are read as strictly as ATOM
// records; under the standard rule the tool never read them, so a damaged
// one only leaves its residue out.
void BrookhavenPDBParser::Reading::readCandidateAtom(Candidate& candidate,
                                                     const std::string& line) {
  if (polymerRule()) {
    requireLength(line, ATOM_MINIMUM_LENGTH);
    std::shared_ptr<Atom> atom = makeAtom(line);
    if (_selector.acceptAtom(atom.get())) candidate.residue->addAtom(atom);
    return;
  }
  try {
    if (line.size() < ATOM_MINIMUM_LENGTH) throw ParserError("Record too short", _path);
    std::shared_ptr<Atom> atom = makeAtom(line);
    if (_selector.acceptAtom(atom.get())) candidate.residue->addAtom(atom);
  } catch (const Error&) {
    candidate.damaged = true;
  }
}

// Candidates met before their chain's first standard record open it.
void BrookhavenPDBParser::Reading::claimWaitingCandidates() {
  auto waiting = _waiting.find(_chain->getIdentifier());
  if (waiting == _waiting.end()) return;
  for (Candidate* candidate : waiting->second) {
    candidate->chainObject = _chain;
    candidate->model.reset();
    candidate->follows.reset();
  }
  _waiting.erase(waiting);
}

void BrookhavenPDBParser::Reading::requireLength(const std::string& line, size_t length) const {
  if (line.size() < length) throw ParserError("Record too short", _path, _line_number);
}

// Writers often trim trailing blanks, so a HEADER without the identifier
// columns keeps the file's base name instead of failing.
void BrookhavenPDBParser::Reading::readHeader(const std::string& line) {
  if (line.size() < HEADER_IDENTIFIER_START) return;
  _structure->setIdentifier(columns(line, 63, 66));
}

// The methods run on from line to line (the continuation in columns 9-10),
// separated by semicolons; their text is kept as written. The record only
// annotates, so a short one is taken as far as it goes.
void BrookhavenPDBParser::Reading::readExperimentalMethod(const std::string& line) {
  const std::string methods = trimmed(columns(line, 11, 79));
  if (methods.empty()) return;
  std::string& stated = _parser._experimental_method;
  if (!stated.empty()) stated += ' ';
  stated += methods;
}

void BrookhavenPDBParser::Reading::readTitle(const std::string& line) {
  requireLength(line, MODEL_MINIMUM_LENGTH);
  _structure->appendDescription(trimmed(columns(line, 11, 59)));
}

// The first and last residue of a HELIX or SHEET record: chain, sequence
// number and insertion code, in columns that differ between the two. These
// records only annotate, so a line too short to name both residues is
// skipped rather than refused.
void BrookhavenPDBParser::Reading::readSecondaryStructure(const std::string& line, bool helix) {
  if (line.size() < 37) return;
  auto residue = [&line](size_t number) {
    return trimmed(trimmed(columns(line, number, number + 3)) +
                   columns(line, number + 4, number + 4));
  };
  SecondaryStructureRange range;
  range.kind = helix ? SecondaryStructureRange::Kind::HELIX : SecondaryStructureRange::Kind::STRAND;
  const size_t firstChain = helix ? 20 : 22, lastChain = helix ? 32 : 33;
  range.firstChain = trimmed(columns(line, firstChain, firstChain));
  range.firstResidue = residue(helix ? 22 : 23);
  range.lastChain = trimmed(columns(line, lastChain, lastChain));
  range.lastResidue = residue(34);
  if (range.firstResidue.empty() || range.lastResidue.empty()) return;
  _structure->addSecondaryStructure(range);
}

// A model still open (no ENDMDL) is dropped.
void BrookhavenPDBParser::Reading::openModel(const std::string& line) {
  requireLength(line, MODEL_MINIMUM_LENGTH);
  const std::string identifier = trimmed(columns(line, 11, 14));
  for (const std::string& existing : _structure->getModelIdentifiers()) {
    if (existing == identifier) throw ExistenceError("Duplicate model identifier", identifier);
  }
  if (_model) _dropped.push_back(_model);
  _model = std::make_shared<Model>(identifier);
  _candidate.reset();
  _closed_chains.clear();
  _waiting.clear();
  _last_chain.reset();
}

// Files written by simulations often end each model without TER; closing the
// chain here keeps it from running on into the next model.
void BrookhavenPDBParser::Reading::closeModel() {
  terminateChain();
  if (!_model) return;
  if (_selector.acceptModel(_model.get())) _structure->addModel(_model);
  _model.reset();
  _candidate.reset();
  _closed_chains.clear();
  _waiting.clear();
  _last_chain.reset();
}

// After TER the open chain becomes a placeholder named "NULL" that the next
// atom renames; it only enters the tree if atoms arrive for it.
void BrookhavenPDBParser::Reading::terminateChain() {
  // TER also ends a chain made of candidates alone.
  if (_candidate && _candidate_last) _closed_chains.insert(_candidate->chain);
  _candidate.reset();
  closeResidue();
  if (!_chain || !holdsAtoms(*_chain)) return;
  if (_selector.acceptChain(_chain.get())) addToOpenModel(_chain);
  _chain = std::make_shared<Chain>("NULL");
}

// END keeps whatever holds atoms, without asking the selector.
void BrookhavenPDBParser::Reading::endStructure() {
  if (_residue && _residue->getNumberOfAtoms() != 0) _chain->addResidue(_residue);
  _residue.reset();
  if (_chain && holdsAtoms(*_chain)) addToOpenModel(_chain);
  _chain.reset();
}

void BrookhavenPDBParser::Reading::closeResidue() {
  if (!_residue) return;
  if (_selector.acceptResidue(_residue.get())) _chain->addResidue(_residue);
  _residue.reset();
}

void BrookhavenPDBParser::Reading::closeChain() {
  closeResidue();
  if (_selector.acceptChain(_chain.get())) addToOpenModel(_chain);
  _chain.reset();
}

void BrookhavenPDBParser::Reading::addToOpenModel(const std::shared_ptr<Chain>& chain) {
  _closed_chains.insert(chain->getIdentifier());
  _last_chain = chain;
  if (_model) {
    _model->addChain(chain);
  } else {
    _structure->addChain(chain);
  }
}

// Chains and residues change only where the identifiers of consecutive
// atoms change. A chain is closed by a new chain identifier only once it
// holds a finished residue, so a chain of one residue followed directly by
// another chain merges into that chain.
void BrookhavenPDBParser::Reading::readAtom(const std::string& line) {
  const std::string residue_name = trimmed(columns(line, 18, 20));
  if (residue_name.size() != 3) return;  // nucleotides and ions
  const std::string residue_identifier =
      trimmed(trimmed(columns(line, 23, 26)) + columns(line, 27, 27));
  std::shared_ptr<Atom> atom = makeAtom(line);
  const std::string chain_identifier = trimmed(columns(line, 21, 22));
  _candidate_last = false;

  if (_chain && holdsAtoms(*_chain) && _chain->getIdentifier() != chain_identifier) {
    closeChain();
  }
  if (_chain) {
    _chain->setIdentifier(chain_identifier);
  } else {
    _chain = std::make_shared<Chain>(chain_identifier);
  }
  if (!_waiting.empty()) claimWaitingCandidates();
  if (!_residue) {
    _residue = makeResidue(residue_identifier, residue_name);
  } else if (_residue->getIdentifier() != residue_identifier) {
    closeResidue();
    _residue = makeResidue(residue_identifier, residue_name);
  }
  if (_selector.acceptAtom(atom.get())) _residue->addAtom(atom);
}

std::shared_ptr<Atom> BrookhavenPDBParser::Reading::makeAtom(const std::string& line) const {
  const double x = toCoordinate(columns(line, 31, 38));
  const double y = toCoordinate(columns(line, 39, 46));
  const double z = toCoordinate(columns(line, 47, 54));
  auto atom = std::make_shared<Atom>(trimmed(columns(line, 13, 16)));
  atom->setAtomicCoordinate<double>(x, y, z);
  atom->setSerialNumber(toSerialNumber(trimmed(columns(line, 7, 11))));
  const char alternate_location = line[16];
  if (alternate_location != ' ') atom->setAlternateLocation(alternate_location);
  atom->setOccupancy(toAtomFactor(trimmed(columns(line, 55, 60)), "occupancy"));
  atom->setTemperatureFactor(toAtomFactor(trimmed(columns(line, 61, 66)), "temperature factor"));
  // Element and charge are optional: short lines leave them empty.
  atom->setChemicalElementSymbol(elementSymbol(trimmed(columns(line, 77, 78))));
  atom->setCharge(formalCharge(trimmed(columns(line, 79, 80))));
  return atom;
}

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

}  // namespace

// Legacy files keep an identifier and a line number in columns 73-80; such
// text is no element symbol, and written back it would make the rebuilt file
// unreadable. Only one or two letters count as a symbol.
std::string BrookhavenPDBParser::Reading::elementSymbol(const std::string& text) {
  if (text.empty() || text.size() > 2) return "";
  for (char c : text)
    if (!isLetter(c)) return "";
  return text;
}

// A charge is a digit and a sign ("2+"), or a lone sign; anything else in
// these columns is legacy text and reads as no charge.
std::string BrookhavenPDBParser::Reading::formalCharge(const std::string& text) {
  if (text.size() == 1 && isSign(text[0])) return text;
  if (text.size() == 2 &&
      ((isDigit(text[0]) && isSign(text[1])) || (isSign(text[0]) && isDigit(text[1]))))
    return text;
  return "";
}

// A number between optional blanks that fits the field, or the line is
// damaged.
double BrookhavenPDBParser::Reading::toCoordinate(const std::string& text) const {
  double value = 0;
  if (!readCoordinate(trimmed(text), value)) {
    throw ParserError("Invalid coordinate", _path, _line_number);
  }
  return value;
}

// The occupancy and the temperature factor play no part in the fit, but they
// are written back with every atom: a field that is not a number, or does not
// read as a finite float ("nan", "inf", or "1e+308", beyond the range of a
// float), marks a damaged line, as it does for a coordinate. Some writers
// leave both fields blank, so a blank or missing field reads as 0.
float BrookhavenPDBParser::Reading::toAtomFactor(const std::string& text,
                                                 const std::string& field) const {
  const std::string number = trimmed(text);
  if (number.empty()) return 0;
  float value = 0;
  if (!readNumber(number, std::strtof, value) || !std::isfinite(value)) {
    throw ParserError("Invalid " + field, _path, _line_number);
  }
  return value;
}

std::shared_ptr<Residue> BrookhavenPDBParser::Reading::makeResidue(const std::string& identifier,
                                                                   const std::string& name) const {
  auto residue = std::make_shared<Residue>(identifier);
  residue->setName(name, _parser.singleLetterCode(name), _parser.longName(name));
  return residue;
}

// What is still open at the end of the input is kept if it holds anything.
// A last chain goes to the default model even when a model is open (it was
// never closed by ENDMDL); that model is kept only if it has chains.
void BrookhavenPDBParser::Reading::finish() {
  if (_residue && _residue->getNumberOfAtoms() != 0 && _selector.acceptResidue(_residue.get())) {
    _chain->addResidue(_residue);
  }
  if (_chain && _chain->getNumberOfResidues() != 0 && _selector.acceptChain(_chain.get())) {
    _structure->addChain(_chain);
  }
  if (_model && _model->getNumberOfChains() != 0 && _selector.acceptModel(_model.get())) {
    _structure->addModel(_model);
  }
}

// Once the tree is whole, each chain's candidates are weighed in their
// places among its residues, and those a chain of its own would hold among
// themselves. Only the polymer rule puts the residues taken into the tree;
// both rules list them.
void BrookhavenPDBParser::Reading::completePolymer() {
  std::vector<Chain*> chains;
  std::unordered_map<Chain*, std::vector<Candidate*>> inChain;
  std::vector<std::vector<Candidate*>> ownChains;
  std::map<std::pair<Model*, std::string>, size_t> ownChainIndex;
  for (const auto& candidate : _candidates) {
    if (candidate->damaged) continue;
    if (candidate->chainObject) {
      std::vector<Candidate*>& list = inChain[candidate->chainObject.get()];
      if (list.empty()) chains.push_back(candidate->chainObject.get());
      list.push_back(candidate.get());
      continue;
    }
    const auto key = std::make_pair(candidate->model.get(), candidate->chain);
    const auto found = ownChainIndex.emplace(key, ownChains.size());
    if (found.second) ownChains.emplace_back();
    ownChains[found.first->second].push_back(candidate.get());
  }
  for (Chain* chain : chains) {
    // A chain the selector, the end of the file or a model dropped left out
    // takes its candidates with it.
    if (chain->getParent() && !isDropped(chain->getParent())) {
      placeInChain(*chain, inChain[chain]);
    }
  }
  for (const auto& group : ownChains) placeOwnChain(group);
  std::stable_sort(_taken.begin(), _taken.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& taken : _taken) _parser._polymer_only.push_back(taken.second);
}

// A candidate whose identifier the chain already holds is another
// conformation of a residue the chain has, not a residue of its own.
void BrookhavenPDBParser::Reading::placeInChain(Chain& chain,
                                                const std::vector<Candidate*>& candidates) {
  std::set<std::string> identifiers;
  for (const Residue& residue : chain) identifiers.insert(residue.getIdentifier());
  std::vector<Candidate*> front;
  std::unordered_map<const Residue*, std::vector<Candidate*>> following;
  for (Candidate* candidate : candidates) {
    if (candidate->after) {
      following[candidate->after.get()].push_back(candidate);
    } else {
      front.push_back(candidate);
    }
  }
  std::vector<std::pair<const Residue*, Candidate*>> merged;
  auto mergeCandidates = [&](const std::vector<Candidate*>& list) {
    for (Candidate* candidate : list) {
      if (identifiers.insert(candidate->residue->getIdentifier()).second) {
        merged.emplace_back(nullptr, candidate);
      }
    }
  };
  mergeCandidates(front);
  for (const Residue& residue : chain) {
    merged.emplace_back(&residue, nullptr);
    auto found = following.find(&residue);
    if (found != following.end()) mergeCandidates(found->second);
  }
  PolymerChain polymer;
  for (const auto& entry : merged) {
    if (entry.first) {
      polymer.add(*entry.first, PolymerChain::Standing::STANDARD);
    } else {
      polymer.add(*entry.second->residue, entry.second->aminoAcid
                                              ? PolymerChain::Standing::AMINO_ACID
                                              : PolymerChain::Standing::CANDIDATE);
    }
  }
  const std::vector<bool> taken = polymer.taken();
  const Residue* previous = nullptr;
  for (size_t k = 0; k < merged.size(); k++) {
    if (merged[k].first) {
      previous = merged[k].first;
      continue;
    }
    Candidate& candidate = *merged[k].second;
    if (!taken[k] || candidate.residue->getNumberOfAtoms() == 0 ||
        !_selector.acceptResidue(candidate.residue.get())) {
      continue;
    }
    noteTaken(candidate, chain);
    if (!polymerRule()) continue;
    chain.insertResidueAfter(previous, candidate.residue);
    previous = candidate.residue.get();
  }
}

// Candidates of a chain without standard records: a D-peptide, a peptide
// of modified residues. Alone, even a residue known as an amino acid may be
// a free ligand, so each must be bonded to a neighbour.
void BrookhavenPDBParser::Reading::placeOwnChain(const std::vector<Candidate*>& candidates) {
  std::set<std::string> identifiers;
  std::vector<Candidate*> members;
  PolymerChain polymer;
  for (Candidate* candidate : candidates) {
    if (!identifiers.insert(candidate->residue->getIdentifier()).second) continue;
    members.push_back(candidate);
    polymer.add(*candidate->residue, PolymerChain::Standing::CANDIDATE);
  }
  const std::vector<bool> taken = polymer.taken();
  const Candidate& first = *members.front();
  auto chain = std::make_shared<Chain>(first.chain);
  std::vector<Candidate*> kept;
  for (size_t k = 0; k < members.size(); k++) {
    if (taken[k] && members[k]->residue->getNumberOfAtoms() != 0 &&
        _selector.acceptResidue(members[k]->residue.get())) {
      kept.push_back(members[k]);
      chain->addResidue(members[k]->residue);
    }
  }
  if (kept.empty() || !_selector.acceptChain(chain.get())) return;
  std::shared_ptr<Model> model = first.model;
  if (!model || model->getParent() != _structure.get()) {
    model = _structure->getNumberOfModels() != 0 ? _structure->sharedDefaultModel() : nullptr;
  }
  if (model && model->holdsChain(chain->getIdentifier())) return;
  if (polymerRule()) {
    if (model) {
      model->insertChainAfter(first.follows.get(), chain);
    } else {
      _structure->addChain(chain);
    }
  }
  const std::string modelIdentifier = model ? model->getIdentifier() : "0";
  for (const Candidate* candidate : kept) {
    _taken.emplace_back(candidate->sight, ResidueLabel{modelIdentifier, candidate->chain,
                                                       candidate->residue->getIdentifier(),
                                                       candidate->residue->getName()});
  }
}

bool BrookhavenPDBParser::Reading::isDropped(const Model* model) const {
  for (const auto& dropped : _dropped) {
    if (dropped.get() == model) return true;
  }
  return false;
}

void BrookhavenPDBParser::Reading::noteTaken(const Candidate& candidate, const Chain& chain) {
  const Model* model = chain.getParent();
  _taken.emplace_back(
      candidate.sight,
      ResidueLabel{model ? model->getIdentifier() : "0", chain.getIdentifier(),
                   candidate.residue->getIdentifier(), candidate.residue->getName()});
}

BrookhavenPDBParser::BrookhavenPDBParser() {
  int code = 0;
  for (const char* name : RECORD_NAMES) _translate_records[name] = code++;
}

std::unique_ptr<ProteinStructure> BrookhavenPDBParser::getStructure(
    std::string path, const Selector& selector) const {
  return readFile(path, selector, "File is not a PDB file");
}

// Compression is told by the content, not the name: files are renamed,
// served under other names and compressed by tools that keep the name, so a
// stream that starts with the gzip magic bytes is decompressed and any other
// is read as text, whatever it is called.
std::unique_ptr<ProteinStructure> BrookhavenPDBParser::getStructure(
    std::istream& input, const std::string& name, const Selector& selector) const {
  _polymer_only.clear();
  _chains_seen.clear();
  _experimental_method.clear();
  _skipped_records = SkippedRecords();
  const boost::filesystem::path file(name);
  Reading reading(*this, name, selector, file.stem().string());
  if (!startsWithGzipMagic(input)) return reading.readAll(input);
  return reading.readAll(*decompressing(input, name));
}

int BrookhavenPDBParser::parseRecord(std::string record) const {
  auto entry = _translate_records.find(record);
  return entry == _translate_records.end() ? -1 : entry->second;
}

}  // namespace vorn
