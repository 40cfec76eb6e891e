#ifndef TRACEFIT_LIBVORN_PROTEINSTRUCTURE_H
#define TRACEFIT_LIBVORN_PROTEINSTRUCTURE_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/Chain.h"
#include "libvorn/ContainerLevel.h"
#include "libvorn/FilteredIterator.h"
#include "libvorn/Model.h"
#include "libvorn/SecondaryStructureRange.h"

namespace vorn {

// The root of the structure tree: its models in file order, one of which is
// the default model (the first one added), and a free-text description.
class ProteinStructure : public ContainerLevel<ProteinStructure, Model> {
 public:
  template <class M, class Position>
  using ModelIterator = FilteredIterator<M, Position>;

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

  size_t getNumberOfModels() const;
  size_t getNumberOfChains() const;
  size_t getNumberOfResidues() const;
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

 private:
  friend class ContainerLevel<ProteinStructure, Model>;
  static constexpr const char* MISSING = "Model identifier not found";
  static constexpr const char* DUPLICATE = "This model has an ID that already exists";

  void copyFrom(const ProteinStructure& other);
  const Model& defaultModel() const;

  // The fields the shared base works on.
  ChildList& children() { return _models; }
  IdentifierIndex& childIndex() { return _model_index; }
  SelectorStack& selection() { return _selector; }

  std::string _description;
  std::vector<std::shared_ptr<Model>> _models;
  unsigned int _default_model;
  SelectorStack _selector;
  IdentifierIndex _model_index;
  std::vector<SecondaryStructureRange> _secondary_structure;
};

}  // namespace vorn

#endif
