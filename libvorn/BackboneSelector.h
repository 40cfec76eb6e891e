#ifndef TRACEFIT_LIBVORN_BACKBONESELECTOR_H
#define TRACEFIT_LIBVORN_BACKBONESELECTOR_H

#include "libvorn/Selector.h"

namespace vorn {

// Accepts the main-chain atoms N, CA and C (exact, case-sensitive names).
class BackboneSelector : public Selector {
 public:
  BackboneSelector() = default;
  BackboneSelector(const BackboneSelector& other) = default;

  bool acceptModel(const Model* model) const override;
  bool acceptChain(const Chain* chain) const override;
  bool acceptResidue(const Residue* residue) const override;
  bool acceptAtom(const Atom* atom) const override;
  Selector* copy() const override;
};

}  // namespace vorn

#endif
