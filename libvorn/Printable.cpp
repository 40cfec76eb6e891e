/*
 * Both functions run the text through one byte-by-byte escaper and differ only in the test for
 * bytes shown unchanged.
 */
#include "libvorn/Printable.h"

namespace vorn {

namespace {

template <class IsShown>
std::string escaped(const std::string& text, IsShown isShown) {
  static const char* const HEX = "0123456789abcdef";
  std::string shown;
  // Unsigned, so that byte 0xe9 gives the digit indexes 14 and 9, "\xe9", instead of a negative
  // index.
  for (unsigned char c : text) {
    if (isShown(c)) {
      shown += static_cast<char>(c);
    } else {
      shown += std::string("\\x") + HEX[c >> 4] + HEX[c & 0xf];
    }
  }
  return shown;
}

}  // namespace

std::string printable(const std::string& text) {
  return escaped(text, [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

std::string printableAscii(const std::string& text) {
  return escaped(text, [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace vorn
