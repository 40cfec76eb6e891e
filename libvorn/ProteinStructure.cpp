#include "libvorn/ProteinStructure.h"

#include "libvorn/Children.h"
#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {

ProteinStructure::ProteinStructure() : ProteinStructure("") {}

ProteinStructure::ProteinStructure(const std::string& identifier)
    : GenericData(ProteinType, identifier), _default_model(0) {}

ProteinStructure::ProteinStructure(const ProteinStructure& other) : GenericData(other) {
  copyFrom(other);
}

ProteinStructure& ProteinStructure::operator=(const ProteinStructure& other) {
  if (this == &other) return *this;
  GenericData::operator=(other);
  _type = ProteinType;
  copyFrom(other);
  return *this;
}

void ProteinStructure::copyFrom(const ProteinStructure& other) {
  _description = other._description;
  _secondary_structure = other._secondary_structure;
  _default_model = other._default_model;
  _selector = other._selector;
  children::copyInto(_models, other._models, this);
  _model_index = other._model_index;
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
  if (_models.empty()) _default_model = 0;
  children::appendUnique(_models, _model_index, model, this,
                         "This model has an ID that already exists");
}

void ProteinStructure::addChain(const std::shared_ptr<Chain>& chain) {
  if (!_models.empty()) {
    _models[_default_model]->addChain(chain);
    return;
  }
  auto model = std::make_shared<Model>("0");
  model->addChain(chain);
  addModel(model);
}

Model ProteinStructure::operator[](const std::string& identifier) const {
  return children::findVisible(_models, _selector, identifier, "Model identifier not found");
}

Atom ProteinStructure::operator[](int index) const { return getAtoms().at(index); }

std::vector<Atom> ProteinStructure::getAtoms() const {
  std::vector<Atom> atoms;
  for (const auto& model : _models) {
    if (!_selector.acceptModel(model.get())) continue;
    auto part = model->getAtoms();
    atoms.insert(atoms.end(), part.begin(), part.end());
  }
  return atoms;
}

// Unlike the lower levels, empty models still count.
size_t ProteinStructure::getNumberOfModels() const {
  size_t count = 0;
  for (const auto& model : _models) {
    if (_selector.acceptModel(model.get())) count++;
  }
  return count;
}

size_t ProteinStructure::getNumberOfChains() const {
  size_t count = 0;
  for (const auto& model : _models) {
    if (_selector.acceptModel(model.get())) count += model->getNumberOfChains();
  }
  return count;
}

size_t ProteinStructure::getNumberOfResidues() const {
  size_t count = 0;
  for (const auto& model : _models) {
    if (_selector.acceptModel(model.get())) count += model->getNumberOfResidues();
  }
  return count;
}

size_t ProteinStructure::getNumberOfAtoms() const {
  size_t count = 0;
  for (const auto& model : _models) {
    if (_selector.acceptModel(model.get())) count += model->getNumberOfAtoms();
  }
  return count;
}

std::vector<std::string> ProteinStructure::getModelIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const auto& model : _models) {
    if (_selector.acceptModel(model.get())) identifiers.push_back(model->getIdentifier());
  }
  return identifiers;
}

std::string ProteinStructure::sequence() const {
  std::string letters;
  letters.reserve(getNumberOfResidues());
  for (const auto& model : _models) {
    if (_selector.acceptModel(model.get())) letters += model->sequence();
  }
  return letters;
}

const Model& ProteinStructure::defaultModel() const {
  if (_models.empty()) throw ExistenceError("This structure has no model", _identifier);
  return *_models[_default_model];
}

Model ProteinStructure::getDefaultModel() const { return defaultModel(); }

std::shared_ptr<Model> ProteinStructure::sharedDefaultModel() const {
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
    const Model* model = _models[index].get();
    if (_selector.acceptModel(model) && model->getIdentifier() == identifier) {
      _default_model = static_cast<unsigned int>(index);
      return;
    }
  }
  throw ExistenceError("Not a valid Model identifier", identifier);
}

ProteinStructure* ProteinStructure::select(const Selector& selector) {
  _selector.push(selector.copy());
  for (auto& model : _models) model->select(selector);
  return this;
}

ProteinStructure* ProteinStructure::clearSelection() {
  _selector.clear();
  for (auto& model : _models) model->clearSelection();
  return this;
}

ProteinStructure* ProteinStructure::undoLastSelection() {
  _selector.pop();
  for (auto& model : _models) model->undoLastSelection();
  return this;
}

ProteinStructure::iterator ProteinStructure::begin() {
  return iterator(_models.begin(), _models.end(), _selector);
}

ProteinStructure::iterator ProteinStructure::end() {
  return iterator(_models.end(), _models.end(), _selector);
}

ProteinStructure::const_iterator ProteinStructure::begin() const {
  return const_iterator(_models.cbegin(), _models.cend(), _selector);
}

ProteinStructure::const_iterator ProteinStructure::end() const {
  return const_iterator(_models.cend(), _models.cend(), _selector);
}

}  // namespace vorn
