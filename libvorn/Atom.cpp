#include "libvorn/Atom.h"

#include <iomanip>
#include <sstream>
#include <utility>

#include "libvorn/Chain.h"
#include "libvorn/Residue.h"

namespace vorn {

Atom::Atom() : Atom("void") {}

// Serial number, occupancy and temperature factor start at zero: the reader
// always sets them, and atoms built in code (the pseudo-atoms of a
// reconstruction) are written with these values.
Atom::Atom(const std::string& identifier)
    : GenericData(AtomType, identifier),
      _coordinates(0, 0, 0),
      _serial_number(0),
      _alternate_location(' '),
      _occupancy(0),
      _temperature_factor(0),
      _parent(nullptr) {}

size_t Atom::getSerialNumber() const { return _serial_number; }

void Atom::setSerialNumber(size_t serial_number) { _serial_number = serial_number; }

char Atom::getAlternateLocation() const { return _alternate_location; }

void Atom::setAlternateLocation(char alternate_location) {
  _alternate_location = alternate_location;
}

void Atom::addAlternate(const std::shared_ptr<Atom>& atom) { alternates.push_back(*atom); }

float Atom::getOccupancy() const { return _occupancy; }

void Atom::setOccupancy(float occupancy) { _occupancy = occupancy; }

float Atom::getTemperatureFactor() const { return _temperature_factor; }

void Atom::setTemperatureFactor(float temperature_factor) {
  _temperature_factor = temperature_factor;
}

std::string Atom::getChemicalElementSymbol() const { return _chemical_element_symbol; }

void Atom::setChemicalElementSymbol(std::string symbol) {
  _chemical_element_symbol = std::move(symbol);
}

std::string Atom::getCharge() const { return _charge; }

void Atom::setCharge(std::string charge) { _charge = std::move(charge); }

Residue* Atom::getParent() const { return _parent; }

void Atom::setParent(Residue* parent) { _parent = parent; }

namespace {

// A residue identifier ending in a capital letter carries an insertion code,
// which takes column 27; the residue number then ends one column earlier.
bool hasInsertionCode(const std::string& residue_identifier) {
  if (residue_identifier.empty()) return false;
  const char last = residue_identifier.back();
  return last >= 'A' && last <= 'Z';
}

}  // namespace

// Widths are minimum widths: a longer value is written whole and shifts the
// rest of the line rather than being cut.
std::string Atom::formatPDBLine() const {
  const Residue* residue = _parent;
  const Chain* chain = residue->getParent();
  const std::string residue_identifier = residue->getIdentifier();
  const bool insertion = hasInsertionCode(residue_identifier);

  // A stream costs more to make than a line to write: each thread keeps one,
  // set back to its defaults for every line.
  thread_local std::ostringstream line;
  thread_local const std::ios_base::fmtflags defaults = line.flags();
  line.str(std::string());
  line.clear();
  line.flags(defaults);
  line.precision(6);
  line.width(0);
  line << "ATOM  " << std::right << std::setw(5) << _serial_number << " ";
  if (_identifier.size() >= 4) {
    // A four-character name (hydrogens such as HD21) fills columns 13-16,
    // as readers expect; from column 14 it would run into the alternate
    // location and be misread.
    line << _identifier << _alternate_location;
  } else if (_alternate_location == ' ') {
    line << " " << std::left << std::setw(4) << _identifier;
  } else {
    line << " " << std::left << std::setw(3) << _identifier << _alternate_location;
  }
  line << std::left << std::setw(3) << residue->getName();
  line << std::right << std::setw(2) << chain->getIdentifier();
  line << std::setw(insertion ? 5 : 4) << residue_identifier;
  line << std::fixed << std::setprecision(3);
  line << std::setw(insertion ? 11 : 12) << _coordinates.x();
  line << std::setw(8) << _coordinates.y() << std::setw(8) << _coordinates.z();
  line << std::setprecision(2) << std::setw(6) << _occupancy << std::setw(6) << _temperature_factor;
  // A two-letter element (SE, FE, ZN) ends in column 78 like a one-letter
  // one, so that it does not run into the charge columns.
  if (_chemical_element_symbol.size() >= 2)
    line << std::string(10, ' ') << _chemical_element_symbol;
  else
    line << std::string(11, ' ') << _chemical_element_symbol;
  line << std::setw(2) << _charge;
  return line.str();
}

}  // namespace vorn
