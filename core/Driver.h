#ifndef TRACEFIT_CORE_DRIVER_H
#define TRACEFIT_CORE_DRIVER_H

#include <memory>
#include <string>
#include <vector>

#include "core/StructureInput.h"
#include "libvorn/Point.h"
#include "libvorn/ProteinStructure.h"
#include "results/Parameters.h"
#include "results/Segmentation.h"

// Runs one segmentation of the structure file named by the parameters,
// after the line that names the structure.
Segmentation buildSegmentationProfile(Parameters& parameters);

// Reads the structure, reduces it to its C-alpha trace, fits it and writes
// the classic run's files: the one-piece case of the run of a file.
Segmentation proteinFit(Parameters& parameters);

// The fitted structure of the file alone, with its default model and every
// chain.
std::unique_ptr<vorn::ProteinStructure> parsePDBFile(const std::string& path);

// The C-alpha trace of the file as read, without fitting.
std::vector<vorn::Point<double>> getProteinCoordinates(Parameters& parameters);

#endif
