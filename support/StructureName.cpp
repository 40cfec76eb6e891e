/*
 * Cuts a structure name out of a path by position: "a/b.c.pdb" gives "b", and "../a/b.pdb" gives
 * "b.pdb".
 */
#include "support/StructureName.h"

#include <cstdint>

std::string extractName(const std::string& path) {
  // Positions as 32-bit signed integers, -1 when absent.
  std::int32_t slash = static_cast<std::int32_t>(path.rfind('/'));
  std::int32_t dot = static_cast<std::int32_t>(path.find('.'));
  std::int32_t length = dot - slash - 1;
  if (length >= 0) return path.substr(slash + 1, length);
  return path.substr(slash + 1);
}
