#ifndef TRACEFIT_FUZZ_OUTPUTTEXT_H
#define TRACEFIT_FUZZ_OUTPUTTEXT_H

// What the run-road targets look for in the files a run writes.

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace fuzzing {

inline std::string lowercase(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A word "nan" or "inf" (as streams and printf write non-finite numbers)
// anywhere in the text.
inline bool holdsNonFiniteWord(const std::string& text) {
  std::string word;
  for (size_t k = 0; k <= text.size(); k++) {
    if (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) {
      word += text[k];
      continue;
    }
    if (word == "nan" || word == "inf") return true;
    word.clear();
  }
  return false;
}

inline std::string readFile(const char* path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

}  // namespace fuzzing

#endif
