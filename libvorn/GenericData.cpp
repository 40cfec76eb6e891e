/*
 * Keeps a level tag fixed by the constructors beside an identifier that can be replaced later.
 */
#include "libvorn/GenericData.h"

#include <utility>

namespace vorn {

GenericData::GenericData(const std::string& identifier) : GenericData(GenericType, identifier) {}

GenericData::GenericData(StructureType type, const std::string& identifier)
    : _type(type), _identifier(identifier) {}

GenericData::~GenericData() = default;

GenericData::StructureType GenericData::getStructureType() const { return _type; }

std::string GenericData::getIdentifier() const { return _identifier; }

// An IdentifierIndex table already filled keeps the old key until its rebuild runs.
void GenericData::setIdentifier(std::string identifier) { _identifier = std::move(identifier); }

}  // namespace vorn
