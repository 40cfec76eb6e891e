#ifndef TRACEFIT_RESULTS_OUTPUTFILE_H
#define TRACEFIT_RESULTS_OUTPUTFILE_H

#include <fstream>
#include <ostream>
#include <string>

// One output file, written under a temporary name beside its final one and
// moved into place only once every byte has reached it. A file cut short (a
// full disk, a file-size limit, a run stopped on the way) never stands under
// its final name looking whole, and an earlier file of that name stays as it
// was until the new one is complete. The temporary file is removed when the
// output is not put in place.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file; false, with the reason, when the file
  // cannot be written at all (no folder, no permission, a folder in the
  // way of the final name).
  bool open();
  std::ostream& stream() { return out; }
  // After the last byte: checks that everything was written and moves the
  // file into place; false, with the reason, when anything was lost, in
  // which case nothing is left behind.
  bool commit();
  // Leaves nothing behind.
  void discard();

  const std::string& path() const { return finalPath; }
  // Why open or commit failed.
  const std::string& reason() const { return failure; }

  // Whether a file name is one an output takes while it is written
  // (".NAME.partial-PID-N"): one left where no run writes is a killed
  // run's.
  static bool isTemporaryName(const std::string& fileName);

 private:
  bool refuse(const std::string& why);

  std::string finalPath;
  std::string temporaryPath;
  std::ofstream out;
  std::string failure;
};

#endif
