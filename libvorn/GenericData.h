#ifndef TRACEFIT_LIBVORN_GENERICDATA_H
#define TRACEFIT_LIBVORN_GENERICDATA_H

#include <string>

namespace vorn {

// Common base of every level of the structure tree: a level tag and the
// identifier that keys the object within its parent (model number, chain
// letter, residue number with insertion code, atom name).
class GenericData {
 public:
  enum StructureType {
    GenericType = 0,
    ProteinType = 1,
    ModelType = 2,
    ChainType = 3,
    ResidueType = 4,
    AtomType = 5,
    HetAtomType = 6  // reserved: nothing in the library creates one
  };

  explicit GenericData(const std::string& identifier);
  virtual ~GenericData();

  virtual StructureType getStructureType() const;
  virtual std::string getIdentifier() const;
  virtual void setIdentifier(std::string identifier);

 protected:
  GenericData(StructureType type, const std::string& identifier);

  StructureType _type;
  std::string _identifier;
};

}  // namespace vorn

#endif
