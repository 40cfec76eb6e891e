/*
 * Defaults that ignore their argument, so a selector overriding only acceptChain still lets
 * models, residues and atoms through.
 */
#include "libvorn/Selector.h"

namespace vorn {

Selector::~Selector() = default;

bool Selector::acceptModel(const Model*) const { return true; }

bool Selector::acceptChain(const Chain*) const { return true; }

bool Selector::acceptResidue(const Residue*) const { return true; }

bool Selector::acceptAtom(const Atom*) const { return true; }

}  // namespace vorn
