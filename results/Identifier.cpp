/*
 * Keeps three strings given at construction and hands each out by value, so callers can't alter
 * them through a getter.
 */
#include "results/Identifier.h"

Identifier::Identifier(const std::string& atom, const std::string& residue,
                       const std::string& chain)
    : atomID(atom), residueID(residue), chainID(chain) {}

std::string Identifier::getAtomID() const { return atomID; }

std::string Identifier::getResidueID() const { return residueID; }

std::string Identifier::getChainID() const { return chainID; }
