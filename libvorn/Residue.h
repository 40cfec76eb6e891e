#ifndef TRACEFIT_LIBVORN_RESIDUE_H
#define TRACEFIT_LIBVORN_RESIDUE_H

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/FilteredIterator.h"
#include "libvorn/GenericData.h"
#include "libvorn/IdentifierIndex.h"
#include "libvorn/Matrix.h"
#include "libvorn/SelectorStack.h"

namespace vorn {

class Chain;

// A residue: its atoms in file order (alternate locations live inside their
// primary atom), its three-letter name, one-letter code and long name.
class Residue : public GenericData {
  using AtomList = std::vector<std::shared_ptr<Atom>>;

 public:
  using iterator = FilteredIterator<Atom, AtomList::iterator>;
  using const_iterator = FilteredIterator<const Atom, AtomList::const_iterator>;

  // Identifier "void"; the library's own code always names its residues.
  Residue();
  explicit Residue(const std::string& identifier);
  Residue(const Residue& other);
  Residue& operator=(const Residue& other);

  // A second atom of an existing name but another alternate location
  // becomes an alternate of the first atom of that name.
  void addAtom(const std::shared_ptr<Atom>& atom);

  Atom operator[](const std::string& identifier) const;
  Atom operator[](int index) const;
  std::vector<Atom> getAtoms() const;
  size_t getNumberOfAtoms() const;
  std::vector<std::string> getAtomIdentifiers() const;
  // The one-letter code when at least one atom is visible, else nothing.
  std::string sequence() const;

  std::string getName() const;
  char getSequenceCode() const;
  std::string getLongName() const;
  void setName(const std::string& name, const char& code, const std::string& full_name);

  Chain* getParent() const;
  void setParent(Chain* parent);

  Residue* select(const Selector& selector);
  Residue* clearSelection();
  Residue* undoLastSelection();
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  template <typename T>
  void transform(const Matrix<T>& matrix) {
    for (auto& atom : _atoms) atom->transform(matrix);
  }

  template <typename T>
  std::vector<std::array<T, 3>> getAtomicCoordinates() const {
    std::vector<std::array<T, 3>> coordinates;
    for (const auto& atom : _atoms) {
      if (_selector.acceptAtom(atom.get())) {
        coordinates.push_back(atom->getAtomicCoordinate<T>());
      }
    }
    return coordinates;
  }

 private:
  void copyFrom(const Residue& other);

  AtomList _atoms;
  IdentifierIndex _atom_index;
  std::string _name;
  char _code;
  std::string _full_name;
  Chain* _parent;
  SelectorStack _selector;
};

}  // namespace vorn

#endif
