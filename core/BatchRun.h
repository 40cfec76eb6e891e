#ifndef TRACEFIT_CORE_BATCHRUN_H
#define TRACEFIT_CORE_BATCHRUN_H

#include <cstddef>
#include <iostream>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "core/BatchInputs.h"
#include "core/RunRequest.h"
#include "results/SummaryTable.h"
#include "support/Refusal.h"

// The run of several structures in one process: every input (the files
// given, the paths of a list, the structure members of tar archives) is
// read, fitted and written as a run of that one file would be, into the
// output folder under a name of its own, on --threads threads at once. An
// input that is missing, refused or damaged is a row of the table and the
// run goes on. The table OUTDIR/summary.tsv holds one row per input, in
// input order, and OUTDIR/segments.tsv one row per segment of each fitted
// input; each input's line is printed as it ends (in input order), and the
// last line counts the rows by status. Notes and warnings of each
// structure go to the notes stream before its line.
class BatchRun {
 public:
  explicit BatchRun(const RunRequest& request, std::ostream& console = std::cout,
                    std::ostream& notes = std::cerr);

  // The exit status: 0 when every input was fitted, 1 otherwise. The table
  // is written either way; a table that cannot be written is refused.
  int run();

  const std::vector<SummaryRow>& rows() const { return table; }

 private:
  void refuseReplacingInputs(const BatchInputs& inputs) const;
  void removeEarlierTables() const;
  void removeKilledRunsFiles() const;
  void fitInputs(BatchInputs& inputs);
  int threadsFor(const BatchInputs& inputs) const;
  SummaryRow fitOne(BatchItem& item, std::string& noted) const;
  void record(size_t index, SummaryRow row, std::string noted);
  void printRow(const SummaryRow& row) const;
  void writeTable() const;
  template <class Write>
  void writeWhole(const std::string& path, Write write) const;
  int printCounts(size_t skippedMembers, bool tableWritten) const;
  static bool countsAsFailed(const Refusal& refusal);
  void removeEarlierOutputs(const Parameters& one) const;

  RunRequest parameters;
  std::ostream& console;
  std::ostream& notes;
  std::string tablePath;
  std::mutex guard;
  std::vector<SummaryRow> table;
  // Rows finished ahead of an earlier one, with their notes, kept until the
  // earlier rows are printed.
  std::map<size_t, std::pair<SummaryRow, std::string>> waiting;
};

#endif
