#ifndef TRACEFIT_MAIN_COMMANDLINE_H
#define TRACEFIT_MAIN_COMMANDLINE_H

#include <boost/program_options.hpp>
#include <string>
#include <vector>

#include "core/RunRequest.h"

// Reads the options into the run parameters, printing one line per decision;
// a request that cannot be run ends the process through Usage. The one
// argument --version prints the version and ends the process with status 0.
RunRequest parseCommandLineInput(int argc, char** argv);

// Prints the usage text and ends the process with exit status 1.
[[noreturn]] void Usage(const char* programName,
                        const boost::program_options::options_description& options);

// The decimal forms of the counts, concatenated without separators.
std::string getControlString(const std::vector<int>& controlPoints);

#endif
