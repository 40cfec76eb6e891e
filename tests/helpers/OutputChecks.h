#ifndef TRACEFIT_TESTS_HELPERS_OUTPUTCHECKS_H
#define TRACEFIT_TESTS_HELPERS_OUTPUTCHECKS_H

// Checks on what a run printed or wrote, shared by the end-to-end tests.

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// A word "nan" or "inf" in any case, as streams and printf write NaN and
// infinity. (A hand-made scan: std::regex draws false warnings from GCC under
// the sanitizers.)
inline bool hasNonFiniteNumber(const std::string& text) {
  std::string word;
  for (size_t k = 0; k <= text.size(); k++) {
    if (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
      continue;
    }
    if (word == "nan" || word == "inf") return true;
    word.clear();
  }
  return false;
}

// The lines of the text that hold at least one character, in order.
inline std::vector<std::string> nonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Standard error without the notes of structures whose curves do not beat
// the null model: short traces, fitted and reported all the same.
inline std::string withoutNullModelNotes(const std::string& text) {
  std::string kept;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.find("no fewer than the null model's") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

}  // namespace testing_support

#endif
