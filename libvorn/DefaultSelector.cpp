/*
 * Answers true for models, chains, residues and atoms alike without reading the argument, so even
 * a null pointer is accepted.
 */
#include "libvorn/DefaultSelector.h"

namespace vorn {

bool DefaultSelector::acceptModel(const Model*) const { return true; }

bool DefaultSelector::acceptChain(const Chain*) const { return true; }

bool DefaultSelector::acceptResidue(const Residue*) const { return true; }

bool DefaultSelector::acceptAtom(const Atom*) const { return true; }

// Allocates with new, so whoever receives the raw pointer must see to its deletion.
Selector* DefaultSelector::copy() const { return new DefaultSelector(*this); }

}  // namespace vorn
