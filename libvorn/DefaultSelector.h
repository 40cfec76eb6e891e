#ifndef TRACEFIT_LIBVORN_DEFAULTSELECTOR_H
#define TRACEFIT_LIBVORN_DEFAULTSELECTOR_H

#include "libvorn/Selector.h"

namespace vorn {

// Accepts everything.
class DefaultSelector : public Selector {
 public:
  DefaultSelector() = default;
  DefaultSelector(const DefaultSelector& other) = default;

  bool acceptModel(const Model* model) const override;
  bool acceptChain(const Chain* chain) const override;
  bool acceptResidue(const Residue* residue) const override;
  bool acceptAtom(const Atom* atom) const override;
  Selector* copy() const override;
};

}  // namespace vorn

#endif
