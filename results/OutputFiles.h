#ifndef TRACEFIT_RESULTS_OUTPUTFILES_H
#define TRACEFIT_RESULTS_OUTPUTFILES_H

#include <fstream>
#include <string>

#include "results/Parameters.h"

// Where a run writes its files, and how a file that cannot be written is
// handled. The default folder "./output/" is never created: a file it cannot
// take is skipped with a one-line warning, as the tool always did. A folder
// named with --outdir is created when missing, and a file it cannot take ends
// the run with one line naming the file and the reason.
class OutputFiles {
 public:
  explicit OutputFiles(const Parameters& parameters);

  // The folder as it prefixes every path: "./output/" or "DIR/".
  const std::string& folder() const { return prefix; }
  std::string path(const std::string& fileName) const { return prefix + fileName; }

  // Creates the --outdir folder, parents included; refuses (exit 1) with one
  // line when it cannot. Nothing to do for the default folder.
  void prepareFolder() const;

  // Opens the file for writing: true when open. In a folder the user named,
  // failure ends the run with a line giving the reason.
  bool open(std::ofstream& stream, const std::string& path) const;
  // After the last write: a stream that failed on the way (a full disk)
  // ends the run like a file that cannot be opened.
  void finish(std::ofstream& stream, const std::string& path) const;

 private:
  std::string prefix;
  bool named;
};

#endif
