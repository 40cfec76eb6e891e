/*
 * Keeps selectors in a vector whose back is the top of the stack. The four accept methods differ
 * only in the Selector question they pass to acceptedByAll, which puts it to each selector until
 * one refuses.
 */
#include "libvorn/SelectorStack.h"

#include <utility>

namespace vorn {

SelectorStack::SelectorStack() = default;

// The new shared pointer becomes an owner, so the caller must not delete the selector or push the
// same raw pointer again.
void SelectorStack::push(Selector* selector) { push(std::shared_ptr<Selector>(selector)); }

void SelectorStack::push(std::shared_ptr<Selector> selector) {
  _selector_stack.push_back(std::move(selector));
}

std::shared_ptr<Selector> SelectorStack::pop() {
  if (_selector_stack.empty()) return nullptr;
  // Copied before pop_back, so the selector outlives its removal.
  std::shared_ptr<Selector> top = _selector_stack.back();
  _selector_stack.pop_back();
  return top;
}

void SelectorStack::clear() { _selector_stack.clear(); }

template <class Object>
bool SelectorStack::acceptedByAll(bool (Selector::*question)(const Object*) const,
                                  const Object* object) const {
  // An empty stack skips the loop and accepts everything. With two selectors, a refusal by the
  // first pushed means the second is never asked.
  for (const auto& selector : _selector_stack) {
    if (!((*selector).*question)(object)) return false;
  }
  return true;
}

bool SelectorStack::acceptModel(const Model* model) const {
  return acceptedByAll(&Selector::acceptModel, model);
}

bool SelectorStack::acceptChain(const Chain* chain) const {
  return acceptedByAll(&Selector::acceptChain, chain);
}

bool SelectorStack::acceptResidue(const Residue* residue) const {
  return acceptedByAll(&Selector::acceptResidue, residue);
}

bool SelectorStack::acceptAtom(const Atom* atom) const {
  return acceptedByAll(&Selector::acceptAtom, atom);
}

}  // namespace vorn
