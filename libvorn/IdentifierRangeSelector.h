#ifndef TRACEFIT_LIBVORN_IDENTIFIERRANGESELECTOR_H
#define TRACEFIT_LIBVORN_IDENTIFIERRANGESELECTOR_H

#include <string>
#include <utility>

#include "libvorn/CopyableSelector.h"
#include "libvorn/GenericData.h"

namespace vorn {

// The closed identifier range [start, end] that the model, chain and residue
// range selectors test at their own level. Identifiers are compared as
// strings, byte by byte, not as numbers: the range "1" to "5" holds "10" and
// "100" but neither "6" nor "5A".
template <class Concrete>
class IdentifierRangeSelector : public CopyableSelector<Concrete> {
 public:
  IdentifierRangeSelector(std::string start, std::string end)
      : _start(std::move(start)), _end(std::move(end)) {}

 protected:
  bool inRange(const GenericData& object) const {
    const std::string identifier = object.getIdentifier();
    return _start <= identifier && identifier <= _end;
  }

 private:
  std::string _start;
  std::string _end;
};

}  // namespace vorn

#endif
