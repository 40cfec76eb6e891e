// Whole runs whose outputs are opened by real readers: PyMOL runs the viewer
// script headless and checks every selection inside the viewer, and gemmi and
// Biopython read the rebuilt structure. Skipped when PyMOL is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::readWholeFile;
using testing_support::shellQuote;

namespace {

const std::string HELPERS = std::string(TRACEFIT_SOURCE_DIR) + "/tests/helpers/";

bool pymolAvailable() {
  return std::system(
             "PATH=/usr/bin:$PATH /usr/bin/python3 -c 'import pymol' >/dev/null 2>&1 && "
             "test -x /usr/bin/pymol") == 0;
}

// Structure files the tool can fit: the real ones (files without a C-alpha
// trace and damaged ones left out) and the project's own fixtures with blank
// chains, negative residue numbers, insertion codes and chain breaks.
std::vector<std::string> fittableFiles() {
  std::vector<std::string> files = testing_support::fittableRealFiles();
  for (const auto& entry :
       fs::directory_iterator(testing_support::sourcePath("tests/fixtures/results"))) {
    if (entry.path().extension() == ".pdb") files.push_back(entry.path());
  }
  // The real mmCIF files but the one of a single C-alpha atom; their rebuilt
  // structures are mmCIF.
  const fs::path mmcif = fs::path(TRACEFIT_DATA_DIR).parent_path() / "mmcif";
  if (fs::is_directory(mmcif)) {
    for (const auto& entry : fs::directory_iterator(mmcif)) {
      const std::string file = entry.path().filename().string();
      if (file != "README.md" && file != "altloc.cif") files.push_back(entry.path());
    }
  }
  files.push_back(testing_support::sourcePath("tests/golden/chain-break/input/cb.pdb"));
  files.push_back(testing_support::sourcePath("examples/5eep.pdb.gz"));
  // mmCIF files of the project's own: a predicted model, and residues beyond
  // the standard rule in four chains.
  files.push_back(testing_support::sourcePath("tests/fixtures/plddt/5eep-modelcif.cif"));
  files.push_back(testing_support::sourcePath("tests/fixtures/reader/modified.cif"));
  std::sort(files.begin(), files.end());
  return files;
}

using testing_support::Command;
using testing_support::run;

class ViewerRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ViewerRun, ViewerAndReadersOpenTheResults) {
  if (!pymolAvailable()) GTEST_SKIP() << "PyMOL (Debian package pymol) is not installed";
  fs::path input = GetParam();
  fs::path scratch = testing_support::makeScratchDirectory("viewer");
  fs::create_directories(scratch / "output");
  const std::string fileName = testing_support::linkInput(input, scratch);
  auto result = testing_support::runTool({"--pdbfile", fileName, "--maxdegree", "3"}, scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;

  std::string name = testing_support::structureName(fileName);
  fs::path output = scratch / "output";
  std::string script = readWholeFile(output / (name + ".pml"));
  ASSERT_FALSE(script.empty()) << result.out;

  Command viewer = testing_support::checkInPymol(output, name);
  EXPECT_EQ(viewer.status, 0) << viewer.output;
  EXPECT_NE(viewer.output.find("PyMOL check passed"), std::string::npos) << viewer.output;

  std::smatch curve;
  ASSERT_TRUE(std::regex_search(script, curve, std::regex(R"(select curve1, chain (\S+) and)")));
  const std::regex segmentSelection("select seg[0-9]+,");
  auto segments = std::distance(
      std::sregex_iterator(script.begin(), script.end(), segmentSelection), std::sregex_iterator());
  const bool mmcif = fileName.find(".cif") != std::string::npos;
  const fs::path rebuilt = output / (name + (mmcif ? ".modified.cif" : ".modified.pdb"));
  Command readers =
      run("/usr/bin/python3 " + shellQuote(HELPERS + "check_structure_readers.py") + " " +
          shellQuote(rebuilt.string()) + " " + curve[1].str() + " " + std::to_string(segments));
  EXPECT_EQ(readers.status, 0) << readers.output;
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Files, ViewerRun, ::testing::ValuesIn(fittableFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return testing_support::testNameOf(info.param);
                         });

}  // namespace
