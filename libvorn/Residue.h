#ifndef TRACEFIT_LIBVORN_RESIDUE_H
#define TRACEFIT_LIBVORN_RESIDUE_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/ContainerLevel.h"

namespace vorn {

class Chain;

// A residue: its atoms in file order (alternate locations live inside their
// primary atom), its three-letter name, one-letter code and long name.
class Residue : public ContainerLevel<Residue, Atom> {
 public:
  // Identifier "void"; the library's own code always names its residues.
  Residue();
  explicit Residue(const std::string& identifier);
  Residue(const Residue& other);
  Residue& operator=(const Residue& other);

  // A second atom of an existing name but another alternate location
  // becomes an alternate of the first atom of that name.
  void addAtom(const std::shared_ptr<Atom>& atom);

  std::vector<std::string> getAtomIdentifiers() const;
  // The one-letter code when at least one atom is visible, else nothing.
  std::string sequence() const;

  std::string getName() const;
  char getSequenceCode() const;
  std::string getLongName() const;
  void setName(const std::string& name, const char& code, const std::string& full_name);

  Chain* getParent() const;
  void setParent(Chain* parent);

  // The confidence a predicted model's file states for this residue in a
  // table of its own (pLDDT, 0 to 100), apart from the B-factor column;
  // empty when the file states none.
  std::optional<float> getStatedConfidence() const { return _stated_confidence; }
  void setStatedConfidence(float confidence) { _stated_confidence = confidence; }

 private:
  friend class ContainerLevel<Residue, Atom>;
  static constexpr const char* MISSING = "Atom identifier not found";

  void copyFrom(const Residue& other);

  // The fields the shared base works on.
  ChildList& children() { return _atoms; }
  IdentifierIndex& childIndex() { return _atom_index; }
  SelectorStack& selection() { return _selector; }

  std::vector<std::shared_ptr<Atom>> _atoms;
  std::string _name;
  char _code;
  std::string _full_name;
  Chain* _parent;
  std::optional<float> _stated_confidence;
  SelectorStack _selector;
  IdentifierIndex _atom_index;
};

}  // namespace vorn

#endif
