#ifndef TRACEFIT_LIBVORN_FIELDTEXT_H
#define TRACEFIT_LIBVORN_FIELDTEXT_H

// The text of one field of a structure file, as the readers take it apart:
// blanks, trimming and numbers that must fill their field.

#include <cmath>
#include <cstdlib>
#include <string>

namespace vorn {

// The blanks of the classic locale. Testing them directly spares a locale
// lookup per field, which made up a tenth of the PDB reader's time.
inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string trimmed(const std::string& text) {
  size_t first = 0, end = text.size();
  while (first < end && isBlank(text[first])) first++;
  while (end > first && isBlank(text[end - 1])) end--;
  return text.substr(first, end - first);
}

// The number the whole text holds, converted by strtod or strtof (which
// skip leading blanks); false for an empty text or one that holds anything
// more: "12.3x5" is a damaged field, not 12.3.
template <typename Number>
bool readNumber(const std::string& text, Number (*convert)(const char*, char**), Number& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = convert(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// A coordinate of this magnitude no longer fits the eight columns of a PDB
// coordinate field in fixed point: the value is damaged, not a position.
constexpr double COORDINATE_LIMIT = 1e8;

// readNumber for a coordinate, which must also be finite and below
// COORDINATE_LIMIT: "nan", "inf" or "1e+308" would poison every later figure.
inline bool readCoordinate(const std::string& text, double& value) {
  return readNumber(text, std::strtod, value) && std::isfinite(value) &&
         std::fabs(value) < COORDINATE_LIMIT;
}

}  // namespace vorn

#endif
