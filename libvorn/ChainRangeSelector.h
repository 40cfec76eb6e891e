#ifndef TRACEFIT_LIBVORN_CHAINRANGESELECTOR_H
#define TRACEFIT_LIBVORN_CHAINRANGESELECTOR_H

#include <string>

#include "libvorn/Selector.h"

namespace vorn {

// Accepts the chains whose identifier lies in the closed range [start, end].
// Identifiers are compared as strings, byte by byte, not as numbers: the
// range "1" to "5" holds "10" and "100" but neither "6" nor "5A".
class ChainRangeSelector : public Selector {
 public:
  ChainRangeSelector(std::string start, std::string end);
  ChainRangeSelector(const ChainRangeSelector& other) = default;

  bool acceptModel(const Model* model) const override;
  bool acceptChain(const Chain* chain) const override;
  bool acceptResidue(const Residue* residue) const override;
  bool acceptAtom(const Atom* atom) const override;
  Selector* copy() const override;

 private:
  std::string _start;
  std::string _end;
};

}  // namespace vorn

#endif
