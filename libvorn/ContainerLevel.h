#ifndef TRACEFIT_LIBVORN_CONTAINERLEVEL_H
#define TRACEFIT_LIBVORN_CONTAINERLEVEL_H

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/FilteredIterator.h"
#include "libvorn/GenericData.h"
#include "libvorn/IdentifierIndex.h"
#include "libvorn/Matrix.h"
#include "libvorn/SelectorStack.h"
#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {

// What the four container levels of the structure tree (structure, model,
// chain, residue) have in common: the children in insertion order with the
// duplicate check, lookups, counts and atom lists under the level's
// selection, and selecting, which reaches every level below.
//
// Self is the level itself (it must name its lookup failure MISSING and, when
// it adds children through addChild, its duplicate failure DUPLICATE); Child
// is the type of its children.
//
// A selection is an immutable stack shared by the levels that took part in
// the same selections: selecting a whole tree makes one new stack that every
// level refers to, instead of a copy of the selector per level. A level that
// was selected on its own, or added after a selection, holds a stack of its
// own, so each level still sees exactly the selections made through it.
template <class Self, class Child>
class ContainerLevel : public GenericData {
  using ChildList = std::vector<std::shared_ptr<Child>>;
  static constexpr bool HOLDS_ATOMS = std::is_same<Child, Atom>::value;

 public:
  using iterator = FilteredIterator<Child, typename ChildList::iterator>;
  using const_iterator = FilteredIterator<const Child, typename ChildList::const_iterator>;

  // A copy of the first visible child with the identifier.
  Child operator[](const std::string& identifier) const {
    for (const auto& child : _children) {
      if (accepts(*child) && child->getIdentifier() == identifier) return *child;
    }
    throw ExistenceError(Self::MISSING, identifier);
  }

  Atom operator[](int index) const { return getAtoms().at(index); }

  // Copies of the visible atoms below this level, in tree order.
  std::vector<Atom> getAtoms() const {
    std::vector<Atom> atoms;
    for (const auto& child : _children) {
      if (!accepts(*child)) continue;
      if constexpr (HOLDS_ATOMS) {
        atoms.push_back(*child);
      } else {
        auto part = child->getAtoms();
        atoms.insert(atoms.end(), part.begin(), part.end());
      }
    }
    return atoms;
  }

  size_t getNumberOfAtoms() const {
    if constexpr (HOLDS_ATOMS) {
      return countVisible(anyChild);
    } else {
      return sumOverVisible(&Child::getNumberOfAtoms);
    }
  }

  Self* select(const Selector& selector) {
    const std::shared_ptr<Selector> added(selector.copy());
    changeSelection([&added](const SelectorStack& stack) {
      auto pushed = std::make_shared<SelectorStack>(stack);
      pushed->push(added);
      return SharedSelectorStack(std::move(pushed));
    });
    return &self();
  }

  Self* clearSelection() {
    changeSelection([](const SelectorStack&) { return emptySelection(); });
    return &self();
  }

  Self* undoLastSelection() {
    changeSelection([](const SelectorStack& stack) {
      auto popped = std::make_shared<SelectorStack>(stack);
      popped->pop();
      return SharedSelectorStack(std::move(popped));
    });
    return &self();
  }

  iterator begin() { return iterator(_children.begin(), _children.end(), _selector); }
  iterator end() { return iterator(_children.end(), _children.end(), _selector); }
  const_iterator begin() const {
    return const_iterator(_children.cbegin(), _children.cend(), _selector);
  }
  const_iterator end() const {
    return const_iterator(_children.cend(), _children.cend(), _selector);
  }

  // Moves every atom below this level, visible or not.
  template <typename T>
  void transform(const Matrix<T>& matrix) {
    for (auto& child : _children) child->transform(matrix);
  }

  template <typename T>
  std::vector<std::array<T, 3>> getAtomicCoordinates() const {
    std::vector<std::array<T, 3>> coordinates;
    for (const auto& child : _children) {
      if (!accepts(*child)) continue;
      if constexpr (HOLDS_ATOMS) {
        coordinates.push_back(child->template getAtomicCoordinate<T>());
      } else {
        auto part = child->template getAtomicCoordinates<T>();
        coordinates.insert(coordinates.end(), part.begin(), part.end());
      }
    }
    return coordinates;
  }

 protected:
  ContainerLevel(StructureType type, const std::string& identifier)
      : GenericData(type, identifier), _selector(emptySelection()) {}

  // A copy shares the selection (stacks never change once made); the level
  // that is being copied copies its children with copyChildrenFrom, once it
  // is whole and can be named as their parent.
  ContainerLevel(const ContainerLevel& other) : GenericData(other), _selector(other._selector) {}
  ContainerLevel& operator=(const ContainerLevel& other) {
    GenericData::operator=(other);
    _selector = other._selector;
    return *this;
  }

  // Replaces the children by copies of the other level's children, each
  // linked to this level.
  void copyChildrenFrom(const ContainerLevel& other) {
    _children.clear();
    _children.reserve(other._children.size());
    for (const auto& child : other._children) {
      auto copy = std::make_shared<Child>(*child);
      copy->setParent(&self());
      _children.push_back(std::move(copy));
    }
    _child_index = other._child_index;
  }

  // Appends the child, linked to this level; throws when any child, visible
  // or not, already has its identifier.
  void addChild(const std::shared_ptr<Child>& child) {
    const std::string identifier = child->getIdentifier();
    if (findChild(identifier) != IdentifierIndex::npos) {
      throw ExistenceError(Self::DUPLICATE, identifier);
    }
    appendChild(child);
  }

  void appendChild(const std::shared_ptr<Child>& child) {
    child->setParent(&self());
    _children.push_back(child);
    _child_index.appended(_children);
  }

  // Position of the first child, visible or not, with the identifier, or
  // IdentifierIndex::npos.
  size_t findChild(const std::string& identifier) const {
    return _child_index.find(_children, identifier);
  }

  bool accepts(const Child& child) const { return _selector->accepts(&child); }

  static bool anyChild(const Child&) { return true; }

  // Visible children that also pass the test.
  template <class Test>
  size_t countVisible(Test passes) const {
    size_t count = 0;
    for (const auto& child : _children) {
      if (accepts(*child) && passes(*child)) count++;
    }
    return count;
  }

  // The sum of a count over the visible children.
  template <class Count>
  size_t sumOverVisible(Count count) const {
    size_t sum = 0;
    for (const auto& child : _children) {
      if (accepts(*child)) sum += ((*child).*count)();
    }
    return sum;
  }

  template <class Test>
  std::vector<std::string> visibleIdentifiers(Test passes) const {
    std::vector<std::string> identifiers;
    for (const auto& child : _children) {
      if (accepts(*child) && passes(*child)) identifiers.push_back(child->getIdentifier());
    }
    return identifiers;
  }

  // The sequences of the visible children, without separators.
  std::string joinedSequences() const {
    std::string letters;
    letters.reserve(self().getNumberOfResidues());
    for (const auto& child : _children) {
      if (accepts(*child)) letters += child->sequence();
    }
    return letters;
  }

  ChildList _children;

 private:
  template <class, class>
  friend class ContainerLevel;

  // Gives this level the changed selection. A level whose selection was its
  // container's takes the container's new one, so that the levels keep
  // sharing one stack; a level with a selection of its own gets its own
  // changed copy.
  template <class Change>
  void changeSelection(const SharedSelectorStack& container_before,
                       const SharedSelectorStack& container_after, const Change& change) {
    const SharedSelectorStack before = _selector;
    _selector = before == container_before ? container_after : change(*before);
    if constexpr (!HOLDS_ATOMS) {
      for (auto& child : _children) child->changeSelection(before, _selector, change);
    }
  }

  template <class Change>
  void changeSelection(const Change& change) {
    changeSelection(nullptr, nullptr, change);
  }

  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }

  IdentifierIndex _child_index;
  // Never empty: a level without selection holds the shared empty stack.
  SharedSelectorStack _selector;
};

}  // namespace vorn

#endif
