#ifndef TRACEFIT_TESTS_RESULTS_TESTSTRUCTURES_H
#define TRACEFIT_TESTS_RESULTS_TESTSTRUCTURES_H

// Small hand-built structures for the results tests, selected down to their
// C-alpha atoms the way the run driver leaves a structure.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/CASelector.h"
#include "libvorn/Chain.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"

namespace testing_structures {

// One residue: its chain, its identifier, and whether it has a C-alpha atom.
struct ResidueSpec {
  std::string chain;
  std::string id;
  bool withCA = true;
};

// Residues ids first .. last of one chain.
inline std::vector<ResidueSpec> chainRun(const std::string& chain, int first, int last) {
  std::vector<ResidueSpec> run;
  for (int k = first; k <= last; k++) run.push_back({chain, std::to_string(k)});
  return run;
}

inline std::vector<ResidueSpec> operator+(std::vector<ResidueSpec> a,
                                          const std::vector<ResidueSpec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::shared_ptr<vorn::Atom> makeAtom(const std::string& name, size_t serial, double x,
                                            double y, double z) {
  auto atom = std::make_shared<vorn::Atom>(name);
  atom->setSerialNumber(serial);
  atom->setAtomicCoordinate<double>(x, y, z);
  atom->setOccupancy(1);
  atom->setTemperatureFactor(10);
  atom->setChemicalElementSymbol(name.substr(0, 1));
  return atom;
}

// Residue k (counted over the whole structure) has its C-alpha atom at
// (3k, k mod 2, 0), with an N atom one unit below and a C atom one unit
// above it in y: simple numbers for the expected texts.
inline std::unique_ptr<vorn::ProteinStructure> buildStructure(
    const std::vector<ResidueSpec>& residues, bool selectCA = true) {
  auto structure = std::make_unique<vorn::ProteinStructure>("test");
  std::shared_ptr<vorn::Chain> chain;
  size_t serial = 1;
  for (size_t k = 0; k < residues.size(); k++) {
    const ResidueSpec& wanted = residues[k];
    if (!chain || chain->getIdentifier() != wanted.chain) {
      if (chain) structure->addChain(chain);
      chain = std::make_shared<vorn::Chain>(wanted.chain);
    }
    auto residue = std::make_shared<vorn::Residue>(wanted.id);
    residue->setName("ALA", 'A', "Alanine");
    double x = 3.0 * k, y = static_cast<double>(k % 2);
    residue->addAtom(makeAtom("N", serial++, x, y - 1, 0));
    if (wanted.withCA) residue->addAtom(makeAtom("CA", serial++, x, y, 0));
    residue->addAtom(makeAtom("C", serial++, x, y + 1, 0));
    chain->addResidue(residue);
  }
  if (chain) structure->addChain(chain);
  if (selectCA) structure->select(vorn::CASelector());
  return structure;
}

// Runs a test body inside a fresh temporary directory, optionally holding an
// "output/" folder, and returns to the previous directory afterwards.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(bool withOutputFolder = true) {
    char pattern[] = "/tmp/tracefit-results-XXXXXX";
    path = mkdtemp(pattern);
    char* here = getcwd(nullptr, 0);
    previous = here;
    free(here);
    if (withOutputFolder) std::filesystem::create_directory(path + "/output");
    if (chdir(path.c_str()) != 0) path.clear();
  }
  ~TemporaryDirectory() {
    if (chdir(previous.c_str()) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::string& getPath() const { return path; }

 private:
  std::string path;
  std::string previous;
};

inline std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::string> readLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

}  // namespace testing_structures

#endif
