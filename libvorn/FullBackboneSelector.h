#ifndef TRACEFIT_LIBVORN_FULLBACKBONESELECTOR_H
#define TRACEFIT_LIBVORN_FULLBACKBONESELECTOR_H

#include "libvorn/Selector.h"

namespace vorn {

// Accepts the main-chain atoms N, CA, C and the carbonyl oxygen O.
class FullBackboneSelector : public Selector {
 public:
  FullBackboneSelector() = default;
  FullBackboneSelector(const FullBackboneSelector& other) = default;

  bool acceptModel(const Model* model) const override;
  bool acceptChain(const Chain* chain) const override;
  bool acceptResidue(const Residue* residue) const override;
  bool acceptAtom(const Atom* atom) const override;
  Selector* copy() const override;
};

}  // namespace vorn

#endif
