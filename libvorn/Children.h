#ifndef TRACEFIT_LIBVORN_CHILDREN_H
#define TRACEFIT_LIBVORN_CHILDREN_H

// Operations that the four container levels of the structure tree share:
// insertion with the duplicate check, lookups under a selection and deep
// copies of the child list. Each level keeps its children as shared pointers
// in insertion order.

#include <memory>
#include <string>
#include <vector>

#include "libvorn/IdentifierIndex.h"
#include "libvorn/SelectorStack.h"
#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {
namespace children {

// Appends the child, linked to its new container; throws when any child,
// visible or not, already has its identifier.
template <class Child, class Parent>
void appendUnique(std::vector<std::shared_ptr<Child>>& children, IdentifierIndex& index,
                  const std::shared_ptr<Child>& child, Parent* parent, const char* reason) {
  const std::string identifier = child->getIdentifier();
  if (index.find(children, identifier) != IdentifierIndex::npos) {
    throw ExistenceError(reason, identifier);
  }
  child->setParent(parent);
  children.push_back(child);
  index.appended(children);
}

// The first visible child with the identifier; throws when there is none.
template <class Child>
const Child& findVisible(const std::vector<std::shared_ptr<Child>>& children,
                         const SelectorStack& selector, const std::string& identifier,
                         const char* reason) {
  for (const auto& child : children) {
    if (selector.accepts(child.get()) && child->getIdentifier() == identifier) return *child;
  }
  throw ExistenceError(reason, identifier);
}

// Replaces target by copies of every child of source, each re-linked to its
// new container.
template <class Child, class Parent>
void copyInto(std::vector<std::shared_ptr<Child>>& target,
              const std::vector<std::shared_ptr<Child>>& source, Parent* parent) {
  target.clear();
  target.reserve(source.size());
  for (const auto& child : source) {
    auto copy = std::make_shared<Child>(*child);
    copy->setParent(parent);
    target.push_back(copy);
  }
}

}  // namespace children
}  // namespace vorn

#endif
