/*
 * Refusals become exceptions here and are later turned back into console text. Fixed wording is
 * flattened into a one-line reason and also kept unchanged beside it. The console text prefers
 * that wording, and the one-line form is cut from the console text, so a change to the framing
 * reaches both.
 */
#include "support/Refusal.h"

#include <utility>

namespace {

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fixed words on one line: the lines joined by "; ", without "Error: ",
// the closing " ..." and the blank lines around.
std::string reasonInWords(const std::string& wording) {
  std::string reason;
  size_t start = 0;
  // Start may equal size(), so an empty last line is visited too and then skipped: "\nError: No
  // atoms ...\n" gives "No atoms".
  while (start <= wording.size()) {
    size_t end = wording.find('\n', start);
    if (end == std::string::npos) end = wording.size();
    std::string line = wording.substr(start, end - start);
    if (startsWith(line, "Error: ")) line.erase(0, 7);
    if (endsWith(line, " ...")) line.erase(line.size() - 4);
    if (endsWith(line, "...")) line.erase(line.size() - 3);
    if (!line.empty()) reason += (reason.empty() ? "" : "; ") + line;
    start = end + 1;
  }
  return reason;
}

}  // namespace

Refusal::Refusal(RefusalKind kind, const std::string& reason)
    : std::runtime_error(reason), what_(kind), because(reason) {}

Refusal::Refusal(RefusalKind kind, const std::string& reason, std::string wording)
    : std::runtime_error(reason), what_(kind), because(reason), words(std::move(wording)) {}

void fail(const std::string& reason, RefusalKind kind) { throw Refusal(kind, reason); }

void failInWords(const std::string& wording, RefusalKind kind) {
  throw Refusal(kind, reasonInWords(wording), wording);
}

std::string consoleLine(const Refusal& refusal) {
  const std::string text = consoleText(refusal);
  const size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  std::string line = text.substr(0, end + 1);
  // When no break is left, npos + 1 wraps to 0 and the whole line stays.
  line = line.substr(line.rfind('\n') + 1);
  if (startsWith(line, "Error: ")) line.erase(0, 7);
  return line;
}

std::string consoleText(const Refusal& refusal) {
  if (!refusal.wording().empty()) return refusal.wording();
  // This frame has no "Error: ", so consoleLine gives "File x.pdb ..." for the reason "x.pdb".
  if (refusal.kind() == RefusalKind::MISSING) {
    return "\nFile " + refusal.reason() + " ...\n";
  }
  const char* close = refusal.kind() == RefusalKind::UNFIT ? " ...\n" : "\n";
  return "\nError: " + refusal.reason() + close;
}
