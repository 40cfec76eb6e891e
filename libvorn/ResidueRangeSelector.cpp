#include "libvorn/ResidueRangeSelector.h"

#include <utility>

#include "libvorn/Residue.h"

namespace vorn {

ResidueRangeSelector::ResidueRangeSelector(std::string start, std::string end)
    : _start(std::move(start)), _end(std::move(end)) {}

bool ResidueRangeSelector::acceptModel(const Model*) const { return true; }

bool ResidueRangeSelector::acceptChain(const Chain*) const { return true; }

bool ResidueRangeSelector::acceptResidue(const Residue* residue) const {
  const std::string identifier = residue->getIdentifier();
  return _start <= identifier && identifier <= _end;
}

bool ResidueRangeSelector::acceptAtom(const Atom*) const { return true; }

Selector* ResidueRangeSelector::copy() const { return new ResidueRangeSelector(*this); }

}  // namespace vorn
