#include "core/SelectionSuffix.h"

#include <algorithm>
#include <cctype>

#include "libvorn/FieldText.h"

namespace {

bool isCapitalOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "M" followed by digits only: after the stem it would read as a model.
bool readsAsModel(const std::string& chain) {
  return !chain.empty() && chain[0] == 'M' &&
         std::all_of(chain.begin() + 1, chain.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string hexadecimal(const std::string& text) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string written = ".";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    written += DIGITS[byte >> 4];
    written += DIGITS[byte & 15];
  }
  return written;
}

// A chain as the readers name it: without blanks around it, the blank
// chain being a space.
std::string chainPart(const std::string& requested, bool first) {
  std::string chain = vorn::trimmed(requested);
  if (chain.empty()) return hexadecimal(" ");
  const bool plain = std::all_of(chain.begin(), chain.end(), isCapitalOrDigit);
  if (!plain || (first && readsAsModel(chain))) return hexadecimal(chain);
  return chain;
}

}  // namespace

std::string selectionSuffix(const ReadingOptions& reading) {
  std::string suffix;
  if (reading.model) suffix += "_m" + std::to_string(*reading.model);
  for (size_t k = 0; k < reading.chains.size(); k++) {
    suffix += (k == 0 ? "_" : "-") + chainPart(reading.chains[k], k == 0);
  }
  return suffix;
}
