#ifndef TRACEFIT_SUPPORT_REFUSAL_H
#define TRACEFIT_SUPPORT_REFUSAL_H

#include <stdexcept>
#include <string>

// What kind of thing stops a run: it decides how a console frames the
// reason, and how a run of several structures counts the input.
enum class RefusalKind {
  // The structure file is not there.
  MISSING,
  // The input cannot be read: damaged, or not a structure file.
  UNREADABLE,
  // The input was read but holds nothing to fit as asked: too few C-alpha
  // atoms, no such model or chain, a trace that is not finite.
  UNFIT,
  // The options, or a list of inputs, ask for what cannot be done.
  REQUEST,
  // An output could not be written.
  OUTPUT,
  // A failure no check foresaw.
  FAULT,
};

// A run that cannot go on. It carries its kind and its reason: one line,
// without the "Error: " and the line breaks a console sets around it, so
// that a program using the library and the Python module take the reason
// as it is. A few refusals keep the words the tool has always printed for
// them; those travel beside the reason.
class Refusal : public std::runtime_error {
 public:
  Refusal(RefusalKind kind, const std::string& reason);
  Refusal(RefusalKind kind, const std::string& reason, std::string wording);

  RefusalKind kind() const { return what_; }
  const std::string& reason() const { return because; }
  // The fixed words of the console for this refusal, line breaks included;
  // empty when the console frames the reason.
  const std::string& wording() const { return words; }

 private:
  RefusalKind what_;
  std::string because;
  std::string words;
};

// Refuses the run for the reason: throws a Refusal of that kind, which the
// command line prints before it exits with status 1 and a program using the
// library receives. The way the tool's own code refuses.
[[noreturn]] void fail(const std::string& reason, RefusalKind kind);
// The same for a refusal in fixed words, printed as they are: the reason is
// those words on one line, without "Error: " and the closing " ...".
[[noreturn]] void failInWords(const std::string& wording, RefusalKind kind = RefusalKind::FAULT);

// The text a console prints for the refusal: its fixed words, or the reason
// framed as "Error: " on a line of its own (a progress line may still be
// open), closed by " ..." for an input that cannot be fitted, as the tool
// has always written those.
std::string consoleText(const Refusal& refusal);
// The same on one line, as a run of several structures shows it beside the
// input and keeps it in its table: the last line of the console's text,
// without "Error: ".
std::string consoleLine(const Refusal& refusal);

#endif
