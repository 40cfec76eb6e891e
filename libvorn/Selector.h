#ifndef TRACEFIT_LIBVORN_SELECTOR_H
#define TRACEFIT_LIBVORN_SELECTOR_H

namespace vorn {

class Model;
class Chain;
class Residue;
class Atom;

// Decides, level by level, which parts of a structure are visible. Every
// question is answered yes unless a concrete selector filters that level, so
// each selector overrides only the question it cares about. Selectors never
// change after construction, so stacks and copied trees may share them.
class Selector {
 public:
  virtual ~Selector();

  virtual bool acceptModel(const Model* model) const;
  virtual bool acceptChain(const Chain* chain) const;
  virtual bool acceptResidue(const Residue* residue) const;
  virtual bool acceptAtom(const Atom* atom) const;

  // A heap copy of the same concrete type, owned by the caller.
  virtual Selector* copy() const = 0;
};

}  // namespace vorn

#endif
