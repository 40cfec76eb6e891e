#ifndef TRACEFIT_MAIN_DRIVER_H
#define TRACEFIT_MAIN_DRIVER_H

#include <string>

#include "main/Parameters.h"

// True when anything (a file, a directory, ...) exists at the path.
bool checkFile(const std::string& path);

// Runs one segmentation of the structure file named by the parameters.
void buildSegmentationProfile(Parameters& parameters);

#endif
