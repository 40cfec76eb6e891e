// Reads a structure file as a run does (the reader under the default
// selection, the C-alpha selection, the default model moved into a structure
// of its own) and prints the CPU seconds that took and the number of C-alpha
// atoms.
//
// Usage: tracefit_read FILE [REPEATS]  (the best of REPEATS readings)

#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "core/Driver.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cout << "usage: " << argv[0] << " FILE [REPEATS]" << std::endl;
    return 2;
  }
  const std::string path = argv[1];
  const int repeats = argc > 2 ? std::stoi(argv[2]) : 1;
  double best = -1;
  size_t atoms = 0;
  for (int r = 0; r < repeats; r++) {
    std::clock_t start = std::clock();
    std::unique_ptr<vorn::ProteinStructure> structure(parsePDBFile(path));
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    atoms = structure->getNumberOfAtoms();
    if (best < 0 || seconds < best) best = seconds;
  }
  std::cout << "\nread_seconds " << best << " ca_atoms " << atoms << std::endl;
  return 0;
}
