#include "libvorn/ModelRangeSelector.h"

#include <utility>

#include "libvorn/Model.h"

namespace vorn {

ModelRangeSelector::ModelRangeSelector(std::string start, std::string end)
    : _start(std::move(start)), _end(std::move(end)) {}

bool ModelRangeSelector::acceptModel(const Model* model) const {
  const std::string identifier = model->getIdentifier();
  return _start <= identifier && identifier <= _end;
}

bool ModelRangeSelector::acceptChain(const Chain*) const { return true; }

bool ModelRangeSelector::acceptResidue(const Residue*) const { return true; }

bool ModelRangeSelector::acceptAtom(const Atom*) const { return true; }

Selector* ModelRangeSelector::copy() const { return new ModelRangeSelector(*this); }

}  // namespace vorn
