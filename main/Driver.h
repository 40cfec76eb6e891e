#ifndef TRACEFIT_MAIN_DRIVER_H
#define TRACEFIT_MAIN_DRIVER_H

#include <string>
#include <vector>

#include "libvorn/Point.h"
#include "libvorn/ProteinStructure.h"
#include "main/Parameters.h"
#include "results/Segmentation.h"

// True when anything (a file, a directory, ...) exists at the path.
bool checkFile(const std::string& path);

// Runs one segmentation of the structure file named by the parameters.
Segmentation buildSegmentationProfile(Parameters& parameters);

// Reads the structure, reduces it to its C-alpha trace and fits it.
Segmentation proteinFit(Parameters& parameters);

// A new structure holding only the default model of the file, seen through a
// C-alpha selection. Refuses (status 1) a missing file, and a file whose
// default model holds fewer than two C-alpha atoms.
vorn::ProteinStructure* parsePDBFile(const std::string& path);

// The C-alpha trace of the file as read, without fitting.
std::vector<vorn::Point<double>> getProteinCoordinates(Parameters& parameters);

#endif
