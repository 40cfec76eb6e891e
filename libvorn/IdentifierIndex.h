#ifndef TRACEFIT_LIBVORN_IDENTIFIERINDEX_H
#define TRACEFIT_LIBVORN_IDENTIFIERINDEX_H

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

// Where the first child of each identifier sits in a container's child list,
// for the duplicate check made at every insertion. Scanning the list instead
// would make reading a chain take time in the square of its length. Short
// lists (the atoms of a residue, nearly always) are still scanned: a table
// per residue would cost more than it saves.
//
// A child is known by the identifier it had when it was added; renaming a
// child that is already in a container is not seen here.
class IdentifierIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // Position of the first child with the identifier, or npos.
  template <class Child>
  size_t find(const std::vector<std::shared_ptr<Child>>& children,
              const std::string& identifier) const {
    if (children.size() < TABLE_THRESHOLD) return scan(children, identifier);
    auto entry = _first.find(identifier);
    return entry == _first.end() ? npos : entry->second;
  }

  // Takes note of the whole list again, after a child was put in its middle.
  template <class Child>
  void rebuild(const std::vector<std::shared_ptr<Child>>& children) {
    _first.clear();
    if (children.size() < TABLE_THRESHOLD) return;
    for (size_t i = 0; i < children.size(); i++) _first.emplace(children[i]->getIdentifier(), i);
  }

  // Takes note of the child just appended to the list.
  template <class Child>
  void appended(const std::vector<std::shared_ptr<Child>>& children) {
    if (children.size() < TABLE_THRESHOLD) return;
    if (children.size() == TABLE_THRESHOLD) {
      for (size_t i = 0; i < children.size(); i++) _first.emplace(children[i]->getIdentifier(), i);
      return;
    }
    _first.emplace(children.back()->getIdentifier(), children.size() - 1);
  }

 private:
  static constexpr size_t TABLE_THRESHOLD = 16;

  template <class Child>
  static size_t scan(const std::vector<std::shared_ptr<Child>>& children,
                     const std::string& identifier) {
    for (size_t i = 0; i < children.size(); i++) {
      if (children[i]->getIdentifier() == identifier) return i;
    }
    return npos;
  }

  // Empty while the list is shorter than the threshold; emplace keeps the
  // first position of an identifier.
  std::unordered_map<std::string, size_t> _first;
};

}  // namespace vorn

#endif
