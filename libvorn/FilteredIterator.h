#ifndef TRACEFIT_LIBVORN_FILTEREDITERATOR_H
#define TRACEFIT_LIBVORN_FILTEREDITERATOR_H

#include <cstddef>
#include <iterator>

#include "libvorn/SelectorStack.h"

namespace vorn {

// Forward iterator over the children of one container level (held through
// shared pointers) that shows only the children the level's selection
// accepts. Element is the child type, const-qualified for read-only
// iteration; Position is the iterator type of the container's child list.
template <class Element, class Position>
class FilteredIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Element;
  using difference_type = std::ptrdiff_t;
  using pointer = Element*;
  using reference = Element&;

  // Starts on the first accepted child at or after pos.
  FilteredIterator(Position pos, Position to, const SelectorStack& selector)
      : _pos(pos), _to(to), _selector(&selector) {
    skipRejected();
  }

  bool operator==(const FilteredIterator& other) const { return _pos == other._pos; }
  bool operator!=(const FilteredIterator& other) const { return _pos != other._pos; }

  FilteredIterator& operator++() {
    ++_pos;
    skipRejected();
    return *this;
  }

  Element& operator*() const { return **_pos; }
  Element* operator->() const { return (*_pos).get(); }

 private:
  void skipRejected() {
    while (_pos != _to && !_selector->accepts((*_pos).get())) ++_pos;
  }

  Position _pos;
  Position _to;
  const SelectorStack* _selector;
};

}  // namespace vorn

#endif
