#include "libvorn/SelectorStack.h"

namespace vorn {

SelectorStack::SelectorStack() = default;

void SelectorStack::push(Selector* selector) {
  _selector_stack.push_back(std::shared_ptr<Selector>(selector));
}

std::shared_ptr<Selector> SelectorStack::pop() {
  if (_selector_stack.empty()) return nullptr;
  std::shared_ptr<Selector> top = _selector_stack.back();
  _selector_stack.pop_back();
  return top;
}

void SelectorStack::clear() { _selector_stack.clear(); }

// Selectors are asked bottom to top; the first refusal decides.
bool SelectorStack::acceptModel(const Model* model) const {
  for (const auto& selector : _selector_stack) {
    if (!selector->acceptModel(model)) return false;
  }
  return true;
}

bool SelectorStack::acceptChain(const Chain* chain) const {
  for (const auto& selector : _selector_stack) {
    if (!selector->acceptChain(chain)) return false;
  }
  return true;
}

bool SelectorStack::acceptResidue(const Residue* residue) const {
  for (const auto& selector : _selector_stack) {
    if (!selector->acceptResidue(residue)) return false;
  }
  return true;
}

bool SelectorStack::acceptAtom(const Atom* atom) const {
  for (const auto& selector : _selector_stack) {
    if (!selector->acceptAtom(atom)) return false;
  }
  return true;
}

}  // namespace vorn
