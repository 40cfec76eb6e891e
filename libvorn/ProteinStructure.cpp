/*
 * Holds the models of one structure and the position of the default one among them. Adding the
 * first model sets that position to 0, setDefaultModel moves it, and addChain and the chain
 * identifiers go through it. The getters of the default model share one check that throws when
 * there are no models; counts and the joined sequence rely on helpers of the base class.
 */
#include "libvorn/ProteinStructure.h"

#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {

ProteinStructure::ProteinStructure() : ProteinStructure("") {}

ProteinStructure::ProteinStructure(const std::string& identifier)
    : ContainerLevel(ProteinType, identifier), _default_model(0) {}

ProteinStructure::ProteinStructure(const ProteinStructure& other) : ContainerLevel(other) {
  copyFrom(other);
}

ProteinStructure& ProteinStructure::operator=(const ProteinStructure& other) {
  if (this == &other) return *this;
  ContainerLevel::operator=(other);
  copyFrom(other);
  return *this;
}

// Shared by the copy constructor and the assignment, which both hand the base part to
// ContainerLevel first. The default model is copied as a position, not a pointer, so it names the
// matching model only as long as the children keep their order.
void ProteinStructure::copyFrom(const ProteinStructure& other) {
  _description = other._description;
  _secondary_structure = other._secondary_structure;
  _default_model = other._default_model;
  _selector = other._selector;
  copyChildrenFrom(other);
}

std::string ProteinStructure::getDescription() const { return _description; }

void ProteinStructure::appendDescription(const std::string& text) { _description += text; }

const std::vector<SecondaryStructureRange>& ProteinStructure::getSecondaryStructure() const {
  return _secondary_structure;
}

void ProteinStructure::addSecondaryStructure(const SecondaryStructureRange& range) {
  _secondary_structure.push_back(range);
}

void ProteinStructure::addModel(const std::shared_ptr<Model>& model) {
  // Must run before addChild, while the list is still empty: the first model becomes the default,
  // whatever position was stored before.
  if (_models.empty()) _default_model = 0;
  addChild(model);
}

void ProteinStructure::addChain(const std::shared_ptr<Chain>& chain) {
  if (!_models.empty()) {
    _models[_default_model]->addChain(chain);
    return;
  }
  auto model = std::make_shared<Model>("0");
  model->addChain(chain);
  // Going through addModel makes this model the default at position 0, so the next addChain finds
  // it and creates no second one.
  addModel(model);
}

// Unlike the lower levels, empty models still count.
size_t ProteinStructure::getNumberOfModels() const { return countVisible(anyChild); }

size_t ProteinStructure::getNumberOfChains() const {
  return sumOverVisible(&Model::getNumberOfChains);
}

size_t ProteinStructure::getNumberOfResidues() const {
  return sumOverVisible(&Model::getNumberOfResidues);
}

std::vector<std::string> ProteinStructure::getModelIdentifiers() const {
  return visibleIdentifiers(anyChild);
}

std::string ProteinStructure::sequence() const { return joinedSequences(); }

const Model& ProteinStructure::defaultModel() const {
  if (_models.empty()) throw ExistenceError("This structure has no model", _identifier);
  return *_models[_default_model];
}

Model ProteinStructure::getDefaultModel() const { return defaultModel(); }

std::shared_ptr<Model> ProteinStructure::sharedDefaultModel() const {
  // Called only for its check, since indexing an empty vector below would be undefined.
  defaultModel();  // throws when there is no model
  return _models[_default_model];
}

std::string ProteinStructure::getDefaultModelIdentifier() const {
  return defaultModel().getIdentifier();
}

std::vector<std::string> ProteinStructure::getChainIdentifiers() const {
  return defaultModel().getChainIdentifiers();
}

void ProteinStructure::setDefaultModel(const std::string& identifier) {
  for (size_t index = 0; index < _models.size(); index++) {
    const Model& model = *_models[index];
    // A model that the selection refuses cannot be chosen, even when its identifier matches. On
    // failure the previous default stays in place.
    if (accepts(model) && model.getIdentifier() == identifier) {
      _default_model = static_cast<unsigned int>(index);
      return;
    }
  }
  throw ExistenceError("Not a valid Model identifier", identifier);
}

}  // namespace vorn
