#ifndef TRACEFIT_LIBVORN_CHAIN_H
#define TRACEFIT_LIBVORN_CHAIN_H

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
#include "libvorn/Residue.h"
#include "libvorn/SelectorStack.h"

namespace vorn {

class Model;
// Reserved for hetero groups kept apart from the residues; the library never
// creates one, so the type is only declared.
class HetAtom;

// A chain: its residues in file order.
class Chain : public GenericData {
  using ResidueList = std::vector<std::shared_ptr<Residue>>;

 public:
  using iterator = FilteredIterator<Residue, ResidueList::iterator>;
  using const_iterator = FilteredIterator<const Residue, ResidueList::const_iterator>;

  // Identifier "void"; the library's own code always names its chains.
  Chain();
  explicit Chain(const std::string& identifier);
  Chain(const Chain& other);
  Chain& operator=(const Chain& other);

  void addResidue(const std::shared_ptr<Residue>& residue);

  Residue operator[](const std::string& identifier) const;
  Atom operator[](int index) const;
  std::vector<Atom> getAtoms() const;
  // Visible residues that show at least one atom.
  size_t getNumberOfResidues() const;
  size_t getNumberOfAtoms() const;
  std::vector<std::string> getResidueIdentifiers() const;
  std::string sequence() const;

  Model* getParent() const;
  void setParent(Model* parent);

  Chain* select(const Selector& selector);
  Chain* clearSelection();
  Chain* undoLastSelection();
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  template <typename T>
  void transform(const Matrix<T>& matrix) {
    for (auto& residue : _residues) residue->transform(matrix);
  }

  template <typename T>
  std::vector<std::array<T, 3>> getAtomicCoordinates() const {
    std::vector<std::array<T, 3>> coordinates;
    for (const auto& residue : _residues) {
      if (!_selector.acceptResidue(residue.get())) continue;
      auto part = residue->getAtomicCoordinates<T>();
      coordinates.insert(coordinates.end(), part.begin(), part.end());
    }
    return coordinates;
  }

 private:
  void copyFrom(const Chain& other);
  bool showsAtoms(const Residue& residue) const;

  ResidueList _residues;
  IdentifierIndex _residue_index;
  std::vector<std::shared_ptr<HetAtom>> _hetatoms;
  Model* _parent;
  SelectorStack _selector;
};

}  // namespace vorn

#endif
