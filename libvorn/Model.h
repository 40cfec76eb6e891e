#ifndef TRACEFIT_LIBVORN_MODEL_H
#define TRACEFIT_LIBVORN_MODEL_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/Chain.h"
#include "libvorn/ContainerLevel.h"

namespace vorn {

class ProteinStructure;

// One model of a structure (one MODEL record, or the whole file without
// them): its chains in file order.
class Model : public ContainerLevel<Model, Chain> {
 public:
  // Identifier "void"; the library's own code always names its models.
  Model();
  explicit Model(const std::string& identifier);
  Model(const Model& other);
  Model& operator=(const Model& other);

  void addChain(const std::shared_ptr<Chain>& chain);
  // Puts the chain right after the given one (at the front for none, at the
  // end for one the model does not hold), with addChain's duplicate check.
  void insertChainAfter(const Chain* previous, const std::shared_ptr<Chain>& chain);
  // Whether any chain, visible or not, has the identifier.
  bool holdsChain(const std::string& identifier) const;

  // Visible chains that show at least one residue.
  size_t getNumberOfChains() const;
  size_t getNumberOfResidues() const;
  std::vector<std::string> getChainIdentifiers() const;
  std::string sequence() const;

  ProteinStructure* getParent() const;
  void setParent(ProteinStructure* parent);

 private:
  friend class ContainerLevel<Model, Chain>;
  static constexpr const char* MISSING = "Chain identifier not found";
  static constexpr const char* DUPLICATE = "This chain has an ID that already exists";

  static bool showsResidues(const Chain& chain);

  // The fields the shared base works on.
  ChildList& children() { return _chains; }
  IdentifierIndex& childIndex() { return _chain_index; }
  SelectorStack& selection() { return _selector; }

  std::vector<std::shared_ptr<Chain>> _chains;
  SelectorStack _selector;
  ProteinStructure* _parent;
  IdentifierIndex _chain_index;
};

}  // namespace vorn

#endif
