// Reads a PDBx/mmCIF file, plain or gzip-compressed, through the tool's
// reader (vorn::MmcifParser: decompression, CIF parsing, the structure
// tree) and through gemmi alone (gemmi::read_cif_gz and make_structure),
// in turn, and prints the median CPU seconds of each and their ratio. The
// readings alternate so that both see the same drift of the machine.
//
// Usage: tracefit_read_mmcif FILE [REPEATS]  (default 7)

#define GEMMI_READ_CIF_IMPLEMENTATION
#include <algorithm>
#include <ctime>
#include <functional>
#include <gemmi/mmcif.hpp>
#include <gemmi/read_cif.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"

namespace {

double cpuSeconds(const std::function<void()>& work) {
  const std::clock_t start = std::clock();
  work();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The atoms each reader keeps, so that neither reading can be optimised
// away and both can be seen to read the whole table.
size_t readWithTool(const std::string& path) {
  std::unique_ptr<vorn::ProteinStructure> structure(
      vorn::MmcifParser().getStructure(path, vorn::DefaultSelector()));
  return structure->getNumberOfAtoms();
}

size_t readWithGemmi(const std::string& path) {
  const gemmi::Structure structure = gemmi::make_structure(gemmi::read_cif_gz(path));
  size_t atoms = 0;
  for (const gemmi::Model& model : structure.models)
    for (const gemmi::Chain& chain : model.chains)
      for (const gemmi::Residue& residue : chain.residues) atoms += residue.atoms.size();
  return atoms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cout << "usage: " << argv[0] << " FILE [REPEATS]" << std::endl;
    return 2;
  }
  const std::string path = argv[1];
  const int repeats = argc > 2 ? std::max(1, std::stoi(argv[2])) : 7;
  std::vector<double> tool, gemmi;
  size_t toolAtoms = 0, gemmiAtoms = 0;
  for (int r = 0; r < repeats; r++) {
    tool.push_back(cpuSeconds([&] { toolAtoms = readWithTool(path); }));
    gemmi.push_back(cpuSeconds([&] { gemmiAtoms = readWithGemmi(path); }));
  }
  std::cout << "tool_seconds " << median(tool) << " atoms " << toolAtoms << "\n"
            << "gemmi_seconds " << median(gemmi) << " atoms " << gemmiAtoms << "\n"
            << "ratio " << median(tool) / median(gemmi) << std::endl;
  return 0;
}
