#ifndef TRACEFIT_LIBVORN_PROTEINSTRUCTURE_H
#define TRACEFIT_LIBVORN_PROTEINSTRUCTURE_H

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
#include "libvorn/Model.h"
#include "libvorn/SecondaryStructureRange.h"
#include "libvorn/SelectorStack.h"

namespace vorn {

// The root of the structure tree: its models in file order, one of which is
// the default model (the first one added), and a free-text description.
class ProteinStructure : public GenericData {
  using ModelList = std::vector<std::shared_ptr<Model>>;

 public:
  template <class M, class Position>
  using ModelIterator = FilteredIterator<M, Position>;
  using iterator = ModelIterator<Model, ModelList::iterator>;
  using const_iterator = ModelIterator<const Model, ModelList::const_iterator>;

  ProteinStructure();
  explicit ProteinStructure(const std::string& identifier);
  ProteinStructure(const ProteinStructure& other);
  ProteinStructure& operator=(const ProteinStructure& other);

  std::string getDescription() const;
  // Appends the text as it stands, with no separator.
  void appendDescription(const std::string& text);

  // The helices and strands the file assigns, in file order; none when it
  // assigns none. No output of the classic run uses them.
  const std::vector<SecondaryStructureRange>& getSecondaryStructure() const;
  void addSecondaryStructure(const SecondaryStructureRange& range);

  void addModel(const std::shared_ptr<Model>& model);
  // Adds the chain to the default model; a structure without models first
  // gets a model "0" to hold it.
  void addChain(const std::shared_ptr<Chain>& chain);

  Model operator[](const std::string& identifier) const;
  Atom operator[](int index) const;
  std::vector<Atom> getAtoms() const;
  size_t getNumberOfModels() const;
  size_t getNumberOfChains() const;
  size_t getNumberOfResidues() const;
  size_t getNumberOfAtoms() const;
  std::vector<std::string> getModelIdentifiers() const;
  std::string sequence() const;

  // The default model is chosen regardless of the selection. These three
  // throw an ExistenceError on a structure without models (a file none of
  // whose atoms was kept gives one).
  Model getDefaultModel() const;
  // The default model itself rather than a copy: a caller that moves the
  // model into another structure saves a deep copy of every atom.
  std::shared_ptr<Model> sharedDefaultModel() const;
  std::string getDefaultModelIdentifier() const;
  std::vector<std::string> getChainIdentifiers() const;
  void setDefaultModel(const std::string& identifier);

  ProteinStructure* select(const Selector& selector);
  ProteinStructure* clearSelection();
  ProteinStructure* undoLastSelection();
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  template <typename T>
  void transform(const Matrix<T>& matrix) {
    for (auto& model : _models) model->transform(matrix);
  }

  template <typename T>
  std::vector<std::array<T, 3>> getAtomicCoordinates() const {
    std::vector<std::array<T, 3>> coordinates;
    for (const auto& model : _models) {
      if (!_selector.acceptModel(model.get())) continue;
      auto part = model->getAtomicCoordinates<T>();
      coordinates.insert(coordinates.end(), part.begin(), part.end());
    }
    return coordinates;
  }

 private:
  void copyFrom(const ProteinStructure& other);
  const Model& defaultModel() const;

  std::string _description;
  std::vector<SecondaryStructureRange> _secondary_structure;
  ModelList _models;
  IdentifierIndex _model_index;
  unsigned int _default_model;
  SelectorStack _selector;
};

}  // namespace vorn

#endif
