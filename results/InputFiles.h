#ifndef TRACEFIT_RESULTS_INPUTFILES_H
#define TRACEFIT_RESULTS_INPUTFILES_H

#include <map>
#include <optional>
#include <string>

#include "results/FileIdentity.h"

// The files a run reads, which none of its outputs may replace: those there
// by what they are (whatever path names them), those not there yet by
// their place, so that an output written where a later input is to be read
// is not read back as that input.
class InputFiles {
 public:
  void add(const std::string& path);
  // Whether the path names one of the files.
  bool holds(const std::string& path) const { return inputAt(path).has_value(); }
  // The input the path names, as it was given; none when it names none.
  std::optional<std::string> inputAt(const std::string& path) const;

 private:
  std::map<FileIdentity, std::string> present;
  std::map<std::string, std::string> absent;
};

#endif
