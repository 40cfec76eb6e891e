#ifndef TRACEFIT_CORE_SELECTIONSUFFIX_H
#define TRACEFIT_CORE_SELECTIONSUFFIX_H

#include <string>

#include "results/ReadingOptions.h"

// What a run's output names add to the structure's stem when the run chose
// its model or chains, so that runs of one file that fit different parts of
// it never write the same files: "_m5" for model 5, "_A-B" for chains A and
// B as given, "_m5_A" for both; "" when the run chose neither.
//
// A chain of capital letters and digits is written as it is. Any other
// (lower-case letters, other characters, the blank chain) is written as a
// dot and the hexadecimal codes of its characters ("a" as ".61", the blank
// chain as ".20"), and so is a first chain that reads like a model ("M",
// "M5"). Two different choices therefore never give one suffix, even where
// file names are compared without case, and every suffix is a name PyMOL
// reads as one word.
std::string selectionSuffix(const ReadingOptions& reading);

#endif
