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
// chain, residue) have in common: the duplicate check, lookups, counts and
// atom lists under the level's selection, and selecting, which reaches every
// level below.
//
// The base holds no data: each level keeps its own child list, identifier
// index and selection under its own names and hands them out through
// children(), childIndex() and selection(). Self is the level itself (it
// must also name its lookup failure MISSING and, when it adds children
// through addChild, its duplicate failure DUPLICATE); Child is the type of
// its children.
//
// Every level holds its own selector stack: selecting pushes a copy of the
// selector at this level, then selects every child present at the time, so
// a child added later starts with an empty stack.
template <class Self, class Child>
class ContainerLevel : public GenericData {
  static constexpr bool HOLDS_ATOMS = std::is_same<Child, Atom>::value;

 public:
  using ChildList = std::vector<std::shared_ptr<Child>>;
  using iterator = FilteredIterator<Child, typename ChildList::iterator>;
  using const_iterator = FilteredIterator<const Child, typename ChildList::const_iterator>;

  // A copy of the first visible child with the identifier.
  Child operator[](const std::string& identifier) const {
    for (const auto& child : children()) {
      if (accepts(*child) && child->getIdentifier() == identifier) return *child;
    }
    throw ExistenceError(Self::MISSING, identifier);
  }

  Atom operator[](int index) const { return getAtoms().at(index); }

  // Copies of the visible atoms below this level, in tree order.
  std::vector<Atom> getAtoms() const {
    std::vector<Atom> atoms;
    for (const auto& child : children()) {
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

  // The level's own stack changes before its children's.
  Self* select(const Selector& selector) {
    selection().push(selector.copy());
    if constexpr (!HOLDS_ATOMS) {
      for (auto& child : children()) child->select(selector);
    }
    return &self();
  }

  Self* clearSelection() {
    selection().clear();
    if constexpr (!HOLDS_ATOMS) {
      for (auto& child : children()) child->clearSelection();
    }
    return &self();
  }

  Self* undoLastSelection() {
    selection().pop();
    if constexpr (!HOLDS_ATOMS) {
      for (auto& child : children()) child->undoLastSelection();
    }
    return &self();
  }

  iterator begin() { return iterator(children().begin(), children().end(), selection()); }
  iterator end() { return iterator(children().end(), children().end(), selection()); }
  const_iterator begin() const {
    return const_iterator(children().cbegin(), children().cend(), selection());
  }
  const_iterator end() const {
    return const_iterator(children().cend(), children().cend(), selection());
  }

  // Moves every atom below this level, visible or not.
  template <typename T>
  void transform(const Matrix<T>& matrix) {
    for (auto& child : children()) child->transform(matrix);
  }

  template <typename T>
  std::vector<std::array<T, 3>> getAtomicCoordinates() const {
    std::vector<std::array<T, 3>> coordinates;
    for (const auto& child : children()) {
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
      : GenericData(type, identifier) {}

  // Copies only the type and identifier: each level copies its own fields,
  // then its children with copyChildrenFrom, once it is whole and can be
  // named as their parent.
  ContainerLevel(const ContainerLevel& other) = default;
  ContainerLevel& operator=(const ContainerLevel& other) = default;

  // Replaces the children by copies of the other level's children, each
  // linked to this level.
  void copyChildrenFrom(const ContainerLevel& other) {
    ChildList& copies = children();
    copies.clear();
    copies.reserve(other.children().size());
    for (const auto& child : other.children()) {
      auto copy = std::make_shared<Child>(*child);
      copy->setParent(&self());
      copies.push_back(std::move(copy));
    }
    childIndex() = other.childIndex();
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

  // Puts the child, linked to this level, right after the given child (at
  // the front for none, at the end for one this level does not hold); the
  // duplicate check is addChild's.
  void insertChildAfter(const Child* previous, const std::shared_ptr<Child>& child) {
    const std::string identifier = child->getIdentifier();
    if (findChild(identifier) != IdentifierIndex::npos) {
      throw ExistenceError(Self::DUPLICATE, identifier);
    }
    ChildList& list = children();
    size_t position = previous ? list.size() : 0;
    for (size_t i = 0; previous && i < list.size(); i++) {
      if (list[i].get() == previous) position = i + 1;
    }
    child->setParent(&self());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), child);
    childIndex().rebuild(list);
  }
  // Whether any child, visible or not, has the identifier.
  bool holdsChild(const std::string& identifier) const {
    return findChild(identifier) != IdentifierIndex::npos;
  }
  void appendChild(const std::shared_ptr<Child>& child) {
    child->setParent(&self());
    children().push_back(child);
    childIndex().appended(children());
  }

  // Position of the first child, visible or not, with the identifier, or
  // IdentifierIndex::npos.
  size_t findChild(const std::string& identifier) const {
    return childIndex().find(children(), identifier);
  }

  bool accepts(const Child& child) const { return selection().accepts(&child); }

  static bool anyChild(const Child&) { return true; }

  // Visible children that also pass the test.
  template <class Test>
  size_t countVisible(Test passes) const {
    size_t count = 0;
    for (const auto& child : children()) {
      if (accepts(*child) && passes(*child)) count++;
    }
    return count;
  }

  // The sum of a count over the visible children.
  template <class Count>
  size_t sumOverVisible(Count count) const {
    size_t sum = 0;
    for (const auto& child : children()) {
      if (accepts(*child)) sum += ((*child).*count)();
    }
    return sum;
  }

  template <class Test>
  std::vector<std::string> visibleIdentifiers(Test passes) const {
    std::vector<std::string> identifiers;
    for (const auto& child : children()) {
      if (accepts(*child) && passes(*child)) identifiers.push_back(child->getIdentifier());
    }
    return identifiers;
  }

  // The sequences of the visible children, without separators.
  std::string joinedSequences() const {
    std::string letters;
    letters.reserve(self().getNumberOfResidues());
    for (const auto& child : children()) {
      if (accepts(*child)) letters += child->sequence();
    }
    return letters;
  }

 private:
  // Each level writes one accessor per field; the read-only forms call it on
  // a const level too, so that no level writes each accessor twice, and they
  // only ever read through it.
  ChildList& children() { return self().children(); }
  const ChildList& children() const { return mutableSelf().children(); }
  IdentifierIndex& childIndex() { return self().childIndex(); }
  const IdentifierIndex& childIndex() const { return mutableSelf().childIndex(); }
  SelectorStack& selection() { return self().selection(); }
  const SelectorStack& selection() const { return mutableSelf().selection(); }
  Self& mutableSelf() const { return const_cast<Self&>(self()); }

  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace vorn

#endif
