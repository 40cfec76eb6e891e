#ifndef TRACEFIT_LIBVORN_ATOM_H
#define TRACEFIT_LIBVORN_ATOM_H

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/GenericData.h"
#include "libvorn/Geometry.h"
#include "libvorn/Matrix.h"
#include "libvorn/Point.h"

namespace vorn {

class Residue;

// One atom: its name (the identifier), position and crystallographic data.
// Other alternate locations of the same atom live inside it as full copies.
class Atom : public GenericData {
 public:
  Atom();
  explicit Atom(const std::string& identifier);

  size_t getSerialNumber() const;
  void setSerialNumber(size_t serial_number);
  char getAlternateLocation() const;
  void setAlternateLocation(char alternate_location);
  // Appends a copy of the pointed-to atom to the alternates.
  void addAlternate(const std::shared_ptr<Atom>& atom);
  float getOccupancy() const;
  void setOccupancy(float occupancy);
  float getTemperatureFactor() const;
  void setTemperatureFactor(float temperature_factor);
  std::string getChemicalElementSymbol() const;
  void setChemicalElementSymbol(std::string symbol);
  std::string getCharge() const;
  void setCharge(std::string charge);
  Residue* getParent() const;
  void setParent(Residue* parent);

  template <typename T>
  Point<T> point() const {
    return Point<T>(static_cast<T>(_coordinates.x()), static_cast<T>(_coordinates.y()),
                    static_cast<T>(_coordinates.z()));
  }

  template <typename T>
  std::array<T, 3> getAtomicCoordinate() const {
    return {static_cast<T>(_coordinates.x()), static_cast<T>(_coordinates.y()),
            static_cast<T>(_coordinates.z())};
  }

  template <typename T>
  void setAtomicCoordinate(T x, T y, T z) {
    _coordinates = Point<long double>(x, y, z);
  }

  template <typename T>
  void setAtomicCoordinate(Point<T> position) {
    setAtomicCoordinate<T>(position.x(), position.y(), position.z());
  }

  // Moves this position only; the alternate positions stay where they are.
  template <typename T>
  void transform(const Matrix<T>& matrix) {
    setAtomicCoordinate<T>(geometry::transform(point<T>(), matrix));
  }

  // The atom as one ATOM record, without a line terminator. Needs a parent
  // residue with an identifier, and a parent chain above it.
  std::string formatPDBLine() const;

  // The other alternate locations of this atom, in the order they were read.
  std::vector<Atom> alternates;

 private:
  Point<long double> _coordinates;
  size_t _serial_number;
  char _alternate_location;
  float _occupancy;
  float _temperature_factor;
  std::string _chemical_element_symbol;
  std::string _charge;
  Residue* _parent;
};

}  // namespace vorn

#endif
