#include "libvorn/ChainRangeSelector.h"

#include <utility>

#include "libvorn/Chain.h"

namespace vorn {

ChainRangeSelector::ChainRangeSelector(std::string start, std::string end)
    : _start(std::move(start)), _end(std::move(end)) {}

bool ChainRangeSelector::acceptModel(const Model*) const { return true; }

bool ChainRangeSelector::acceptChain(const Chain* chain) const {
  const std::string identifier = chain->getIdentifier();
  return _start <= identifier && identifier <= _end;
}

bool ChainRangeSelector::acceptResidue(const Residue*) const { return true; }

bool ChainRangeSelector::acceptAtom(const Atom*) const { return true; }

Selector* ChainRangeSelector::copy() const { return new ChainRangeSelector(*this); }

}  // namespace vorn
