#ifndef TRACEFIT_LIBVORN_CASELECTOR_H
#define TRACEFIT_LIBVORN_CASELECTOR_H

#include "libvorn/Selector.h"

namespace vorn {

// Accepts only the C-alpha atoms (atom name exactly "CA").
class CASelector : public Selector {
 public:
  CASelector() = default;
  CASelector(const CASelector& other) = default;

  bool acceptModel(const Model* model) const override;
  bool acceptChain(const Chain* chain) const override;
  bool acceptResidue(const Residue* residue) const override;
  bool acceptAtom(const Atom* atom) const override;
  Selector* copy() const override;
};

}  // namespace vorn

#endif
