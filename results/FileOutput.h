#ifndef TRACEFIT_RESULTS_FILEOUTPUT_H
#define TRACEFIT_RESULTS_FILEOUTPUT_H

// The plain writers of files that no output folder governs: the opening of
// an output file that may be skipped, the coordinate dumps and the error
// list.

#include <fstream>
#include <string>
#include <vector>

#include "results/OutputFile.h"
#include "support/Coordinates.h"

// Opens an output file for writing. A file that cannot be opened is skipped,
// but the first failure for each path says so once on standard output, so
// that no result is lost without a word.
bool openOutputFile(std::ofstream& stream, const std::string& path,
                    std::ios::openmode mode = std::ios::out | std::ios::trunc);

// The same for a file written under a temporary name and put in place when
// complete: false, after the same warning, when it cannot be opened.
bool openStagedFile(OutputFile& file);
// Puts the file in place; a file that failed on the way is removed and
// warned about with the reason, and counts as refused.
bool commitStagedFile(OutputFile& file);

// One line "x y z " per triple; silently writes nothing when the file cannot
// be opened (a missing diagnostics folder is not an error).
void writeToFile(const Coordinates& coordinates, const char* path);

// Appends the strings, each followed by a tab, as one line of ./errors.log.
void errorLog(const std::vector<std::string>& entries);

#endif
