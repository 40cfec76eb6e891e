#ifndef TRACEFIT_LIBVORN_CHAIN_H
#define TRACEFIT_LIBVORN_CHAIN_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/ContainerLevel.h"
#include "libvorn/Residue.h"

namespace vorn {

class Model;
// Reserved for hetero groups kept apart from the residues; the library never
// creates one, so the type is only declared.
class HetAtom;

// A chain: its residues in file order.
class Chain : public ContainerLevel<Chain, Residue> {
 public:
  // Identifier "void"; the library's own code always names its chains.
  Chain();
  explicit Chain(const std::string& identifier);
  Chain(const Chain& other);
  Chain& operator=(const Chain& other);

  void addResidue(const std::shared_ptr<Residue>& residue);
  // Puts the residue right after the given one (at the front for none, at
  // the end for one the chain does not hold), with addResidue's duplicate
  // check: for readers that learn a residue's place only after its
  // neighbours are in.
  void insertResidueAfter(const Residue* previous, const std::shared_ptr<Residue>& residue);
  // Whether any residue, visible or not, has the identifier.
  bool holdsResidue(const std::string& identifier) const;

  // Visible residues that show at least one atom.
  size_t getNumberOfResidues() const;
  std::vector<std::string> getResidueIdentifiers() const;
  std::string sequence() const;

  Model* getParent() const;
  void setParent(Model* parent);

 private:
  friend class ContainerLevel<Chain, Residue>;
  static constexpr const char* MISSING = "Residue identifier not found";
  static constexpr const char* DUPLICATE = "This residue has an ID that already exists";

  static bool showsAtoms(const Residue& residue);

  // The fields the shared base works on.
  ChildList& children() { return _residues; }
  IdentifierIndex& childIndex() { return _residue_index; }
  SelectorStack& selection() { return _selector; }

  std::vector<std::shared_ptr<Residue>> _residues;
  std::vector<std::shared_ptr<HetAtom>> _hetatoms;
  Model* _parent;
  SelectorStack _selector;
  IdentifierIndex _residue_index;
};

}  // namespace vorn

#endif
