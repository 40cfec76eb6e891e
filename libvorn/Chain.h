#ifndef TRACEFIT_LIBVORN_CHAIN_H
#define TRACEFIT_LIBVORN_CHAIN_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/ChildOf.h"
#include "libvorn/ContainerLevel.h"
#include "libvorn/Residue.h"

namespace vorn {

class Model;
// Reserved for hetero groups kept apart from the residues; the library never
// creates one, so the type is only declared.
class HetAtom;

// A chain: its residues in file order.
class Chain : public ContainerLevel<Chain, Residue>, public ChildOf<Model> {
 public:
  // Identifier "void"; the library's own code always names its chains.
  Chain();
  explicit Chain(const std::string& identifier);
  Chain(const Chain& other);
  Chain& operator=(const Chain& other);

  void addResidue(const std::shared_ptr<Residue>& residue);

  // Visible residues that show at least one atom.
  size_t getNumberOfResidues() const;
  std::vector<std::string> getResidueIdentifiers() const;
  std::string sequence() const;

 private:
  friend class ContainerLevel<Chain, Residue>;
  static constexpr const char* MISSING = "Residue identifier not found";
  static constexpr const char* DUPLICATE = "This residue has an ID that already exists";

  static bool showsAtoms(const Residue& residue);

  std::vector<std::shared_ptr<HetAtom>> _hetatoms;
};

}  // namespace vorn

#endif
