#ifndef TRACEFIT_LIBVORN_MODEL_H
#define TRACEFIT_LIBVORN_MODEL_H

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/FilteredIterator.h"
#include "libvorn/GenericData.h"
#include "libvorn/IdentifierIndex.h"
#include "libvorn/Matrix.h"
#include "libvorn/SelectorStack.h"

namespace vorn {

class ProteinStructure;

// One model of a structure (one MODEL record, or the whole file without
// them): its chains in file order.
class Model : public GenericData {
  using ChainList = std::vector<std::shared_ptr<Chain>>;

 public:
  using iterator = FilteredIterator<Chain, ChainList::iterator>;
  using const_iterator = FilteredIterator<const Chain, ChainList::const_iterator>;

  // Identifier "void"; the library's own code always names its models.
  Model();
  explicit Model(const std::string& identifier);
  Model(const Model& other);
  Model& operator=(const Model& other);

  void addChain(const std::shared_ptr<Chain>& chain);

  Chain operator[](const std::string& identifier) const;
  Atom operator[](int index) const;
  std::vector<Atom> getAtoms() const;
  // Visible chains that show at least one residue.
  size_t getNumberOfChains() const;
  size_t getNumberOfResidues() const;
  size_t getNumberOfAtoms() const;
  std::vector<std::string> getChainIdentifiers() const;
  std::string sequence() const;

  ProteinStructure* getParent() const;
  void setParent(ProteinStructure* parent);

  Model* select(const Selector& selector);
  Model* clearSelection();
  Model* undoLastSelection();
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  template <typename T>
  void transform(const Matrix<T>& matrix) {
    for (auto& chain : _chains) chain->transform(matrix);
  }

  template <typename T>
  std::vector<std::array<T, 3>> getAtomicCoordinates() const {
    std::vector<std::array<T, 3>> coordinates;
    for (const auto& chain : _chains) {
      if (!_selector.acceptChain(chain.get())) continue;
      auto part = chain->getAtomicCoordinates<T>();
      coordinates.insert(coordinates.end(), part.begin(), part.end());
    }
    return coordinates;
  }

 private:
  void copyFrom(const Model& other);
  bool showsResidues(const Chain& chain) const;

  ChainList _chains;
  IdentifierIndex _chain_index;
  SelectorStack _selector;
  ProteinStructure* _parent;
};

}  // namespace vorn

#endif
