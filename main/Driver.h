#ifndef TRACEFIT_MAIN_DRIVER_H
#define TRACEFIT_MAIN_DRIVER_H

#include <istream>
#include <memory>
#include <ostream>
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

// A new structure holding only the model of the file to fit (the default
// model, or the one the parameters name, cut down to the chains they name),
// seen through a C-alpha selection. The file is read as PDBx/mmCIF or PDB by
// its content. Records the format, the model and the chains found in the
// parameters. Refuses (status 1) a missing file, a model or chain the file
// does not hold, and a trace of fewer than two C-alpha atoms.
std::unique_ptr<vorn::ProteinStructure> readFittedStructure(Parameters& parameters);
// The same, with its progress line on the given stream instead of standard
// output (a stream without a buffer keeps the reading silent).
std::unique_ptr<vorn::ProteinStructure> readFittedStructure(Parameters& parameters,
                                                            std::ostream& progress);
// The same for the text of a structure file that the stream holds (PDB or
// PDBx/mmCIF, told by its content), read under the name parameters.pdbFile,
// which stands for the file in messages and in the results; compressed text
// is read as the file of that name would be (mmCIF whatever the name, PDB
// under a name ending in ".gz"). The stream must be able to go back to
// where it is.
std::unique_ptr<vorn::ProteinStructure> readFittedStructure(Parameters& parameters,
                                                            std::istream& input,
                                                            std::ostream& progress);

// The same for the file alone, with its default model and every chain.
std::unique_ptr<vorn::ProteinStructure> parsePDBFile(const std::string& path);

// The C-alpha trace of the file as read, without fitting.
std::vector<vorn::Point<double>> getProteinCoordinates(Parameters& parameters);

#endif
