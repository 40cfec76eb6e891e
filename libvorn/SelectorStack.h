#ifndef TRACEFIT_LIBVORN_SELECTORSTACK_H
#define TRACEFIT_LIBVORN_SELECTORSTACK_H

#include <memory>
#include <vector>

#include "libvorn/Selector.h"

namespace vorn {

// The selection of one container level: an object is visible when every
// selector on the stack accepts it. Copies share the selector objects (they
// never change) but keep separate lists, so pushing on a copy leaves the
// source alone.
class SelectorStack {
 public:
  SelectorStack();

  // Takes ownership of a heap-allocated selector and puts it on top.
  void push(Selector* selector);
  // Puts a selector that other stacks may hold too on top.
  void push(std::shared_ptr<Selector> selector);
  // Removes the top selector and returns it; an empty stack gives an empty
  // pointer and stays empty.
  std::shared_ptr<Selector> pop();
  void clear();

  bool acceptModel(const Model* model) const;
  bool acceptChain(const Chain* chain) const;
  bool acceptResidue(const Residue* residue) const;
  bool acceptAtom(const Atom* atom) const;

  // One name for the four questions, so that code generic over the level
  // (the filtered iterators) can ask the right one.
  bool accepts(const Model* model) const { return acceptModel(model); }
  bool accepts(const Chain* chain) const { return acceptChain(chain); }
  bool accepts(const Residue* residue) const { return acceptResidue(residue); }
  bool accepts(const Atom* atom) const { return acceptAtom(atom); }

 private:
  // Asks the selectors bottom to top; the first refusal decides.
  template <class Object>
  bool acceptedByAll(bool (Selector::*question)(const Object*) const, const Object* object) const;

  std::vector<std::shared_ptr<Selector>> _selector_stack;
};

}  // namespace vorn

#endif
