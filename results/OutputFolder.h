#ifndef TRACEFIT_RESULTS_OUTPUTFOLDER_H
#define TRACEFIT_RESULTS_OUTPUTFOLDER_H

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "results/InputFiles.h"
#include "results/OutputFile.h"

// The one place where a run's output files are opened, handed to their
// writers, checked and put in place, and where what was written and what
// was lost is kept.
//
// The default folder "./output/" is never created: a file it cannot take
// is skipped with a one-line warning and the run goes on, as the tool always
// did. A folder named with --outdir is created when missing, and a file it
// cannot take ends the run with one line naming the file and the reason. In
// either folder a file that fails while it is written (a full disk, a
// file-size limit) is warned about, left out, and counted as lost, so that
// the run ends with status 1 naming it.
class OutputFolder {
 public:
  // The folder given with --outdir, or empty for the default one. Warnings
  // and progress lines go to the console; the classic run shows a file's
  // progress line even when the file could not be opened, as it always did.
  OutputFolder(const std::string& outputDirectory, std::ostream& console,
               bool classicLines = false);

  // Files no output may replace: the run's inputs (shared by the runs of
  // several structures), the structure file read among them. An output path
  // that names one of them cannot be opened.
  void keepUntouched(std::shared_ptr<const InputFiles> runInputs) { inputs = std::move(runInputs); }
  // Refuses the run, before anything is written, when a file of one of these
  // names in the folder would replace one of those inputs.
  void refuseReplacingInputs(const std::vector<std::string>& fileNames) const;

  // The folder as it prefixes every path: "./output/" or "DIR/".
  const std::string& folder() const { return prefix; }
  std::string path(const std::string& fileName) const { return prefix + fileName; }
  // Whether the folder is the one the user named.
  bool named() const { return userNamed; }

  // Creates the --outdir folder, parents included; refuses (exit 1) with one
  // line when it cannot. Nothing to do for the default folder.
  void prepare() const;

  // Opens the file; false (after a warning) when the default folder cannot
  // take it. In a named folder a file that cannot be opened refuses the run.
  bool open(OutputFile& file);
  using Writer = std::function<void(std::ostream&)>;
  // Opens the file, shows the progress line ("ANNOUNCE "PATH" ... done";
  // none when the words are empty), hands the stream to the writer and
  // puts the file in place. A file that fails on the way is warned about,
  // removed and recorded as lost, and its line ends in "failed". True when
  // written.
  bool write(const std::string& path, const std::string& announce, const Writer& writer);
  // The same for a file opened earlier with open (whether it opened).
  bool complete(OutputFile& file, bool opened, const std::string& announce, const Writer& writer);

  // The files put in place, in order.
  const std::vector<std::string>& written() const { return writtenPaths; }
  // The files asked for that are not there, each warned about as it failed.
  const std::vector<std::string>& lost() const { return lostPaths; }
  // Refuses the run, naming every lost file, when any was lost.
  void refuseIfAnyLost() const;

 private:
  void noteLost(const std::string& path);
  bool finish(OutputFile& file);
  bool isInput(const std::string& path) const;

  std::string prefix;
  bool userNamed;
  std::ostream& console;
  bool classicLines;
  std::shared_ptr<const InputFiles> inputs;
  std::vector<std::string> writtenPaths;
  std::vector<std::string> lostPaths;
};

#endif
