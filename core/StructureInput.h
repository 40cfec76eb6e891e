#ifndef TRACEFIT_CORE_STRUCTUREINPUT_H
#define TRACEFIT_CORE_STRUCTUREINPUT_H

#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "libvorn/ProteinStructure.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"

// The path that stands for standard input.
inline const std::string STANDARD_INPUT = "-";

// True when anything (a file, a directory, ...) exists at the path.
bool checkFile(const std::string& path);

// A new structure holding only the model of the file to fit (the default
// model, or the one the parameters name, cut down to the chains they name),
// seen through a C-alpha selection. The file is read as PDBx/mmCIF or PDB by
// its content. Records the format, the model and the chains found. Refuses a
// missing file, a model or chain the file does not hold, and a trace of
// fewer than two C-alpha atoms. The progress line goes to the given stream
// (a stream without a buffer keeps the reading silent). With
// parameters.readsStreams, "-" reads standard input and a pipe or device is
// read whole before its format is told.
std::unique_ptr<vorn::ProteinStructure> readFittedStructure(const Parameters& parameters,
                                                            InputFacts& found,
                                                            std::ostream& progress = std::cout);

// The same for the text of a structure file that the stream holds (PDB or
// PDBx/mmCIF, plain or gzip-compressed, told by its content), read under the
// name parameters.pdbFile, which stands for the file in messages and in the
// results. The stream must be able to go back to where it is.
std::unique_ptr<vorn::ProteinStructure> readFittedStructure(const Parameters& parameters,
                                                            InputFacts& found, std::istream& text,
                                                            std::ostream& progress);

#endif
