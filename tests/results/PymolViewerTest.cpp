// The viewer script as PyMOL itself reads it: fixtures with a blank chain,
// negative residue numbers, insertion codes, chain breaks and chains that
// already carry the names "x" and "y" are read by the PDB reader, rebuilt
// through the reconstruction, and the script is run headless in PyMOL with
// a check inside it. Skipped when PyMOL (Debian's pymol package) is absent.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestStructures.h"
#include "helpers/RunTool.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/Model.h"
#include "results/Protein.h"

using namespace testing_structures;

namespace {

using testing_support::shellQuote;
using testing_support::sourcePath;

// Debian's PyMOL runs on the system Python, which must come first in PATH.
const std::string SYSTEM_PATH = "PATH=/usr/bin:$PATH ";

bool pymolAvailable() {
  return std::system((SYSTEM_PATH + "/usr/bin/python3 -c 'import pymol' >/dev/null 2>&1 && "
                                    "test -x /usr/bin/pymol")
                         .c_str()) == 0;
}

// The structure as the run driver hands it on: the default model of the
// file, copied into a fresh structure that shows only its C-alpha atoms.
std::unique_ptr<vorn::ProteinStructure> readTrace(const std::string& path) {
  vorn::BrookhavenPDBParser parser;
  std::unique_ptr<vorn::ProteinStructure> parsed(
      parser.getStructure(path, vorn::DefaultSelector()));
  parsed->select(vorn::CASelector());
  auto fresh = std::make_unique<vorn::ProteinStructure>(parsed->getIdentifier());
  fresh->select(vorn::CASelector());
  fresh->addModel(std::make_shared<vorn::Model>(parsed->getDefaultModel()));
  return fresh;
}

// Boundaries every `step` points, the last point closing the last stretch.
std::vector<int> boundariesEvery(int step, int points) {
  std::vector<int> boundaries;
  for (int b = 0; b < points - 1; b += step) boundaries.push_back(b);
  boundaries.push_back(points - 1);
  return boundaries;
}

// One intermediate control point beside the middle of each chord; the
// canonical frame is the file's (identity transformation).
std::vector<OptimalFit> bentFits(const std::vector<vorn::Point<double>>& trace,
                                 const std::vector<int>& boundaries) {
  std::vector<OptimalFit> fits;
  for (size_t k = 1; k < boundaries.size(); k++) {
    vorn::Point<double> a = trace[boundaries[k - 1]], b = trace[boundaries[k]];
    vorn::Point<double> middle = (a + b) * 0.5 + vorn::Point<double>(0, 0, 1);
    fits.emplace_back(std::vector<vorn::Point<double>>{a, middle, b}, 0);
  }
  return fits;
}

std::string run(const std::string& command, int& status) {
  status = std::system(("(" + command + ") > command.out 2>&1").c_str());
  return readFile("command.out");
}

}  // namespace

TEST(PymolViewer, EverySelectionOfTheFixturesIsRight) {
  if (!pymolAvailable()) GTEST_SKIP() << "PyMOL (Debian package pymol) is not installed";
  struct Case {
    std::string fixture;
    int step;
  };
  // Steps chosen so that stretches cross chain breaks and insertion codes.
  std::vector<Case> cases = {
      {"blank_chain_negative", 5},
      {"insertion_codes_chain_break", 6},
      {"insertion_codes_chain_break", 4},
      {"chains_x_y", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture + " every " + std::to_string(c.step));
    TemporaryDirectory directory;
    // The structure is named after the file as the run is handed it: the
    // bare file name, whatever folder holds the fixtures.
    const std::string pdbFile = c.fixture + ".pdb";
    auto structure = readTrace(sourcePath("tests/fixtures/results/" + pdbFile).string());
    Protein protein(structure.get());
    std::vector<vorn::Point<double>> trace = protein.getCoordinatesPoints();
    std::vector<int> boundaries = boundariesEvery(c.step, static_cast<int>(trace.size()));
    CodeLengthMatrix lengths(static_cast<int>(trace.size()), 30);
    std::string report = "./output/" + c.fixture + "-nonlinear-fit.log";

    testing::internal::CaptureStdout();
    protein.reconstruct(pdbFile, report, lengths, bentFits(trace, boundaries), boundaries, "012",
                        vorn::Matrix<double>::identity(4));
    std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(console.find("Warning"), std::string::npos) << console;

    int status = 0;
    std::string checked =
        run("cd output && " + SYSTEM_PATH + "pymol -cq " + c.fixture + ".pml " +
                shellQuote(sourcePath("tests/helpers/check_pymol_script.py").string()) + " -- " +
                c.fixture + ".pml " + c.fixture + "-nonlinear-fit.log",
            status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_NE(checked.find("PyMOL check passed"), std::string::npos) << checked;

    std::string read =
        run("/usr/bin/python3 " +
                shellQuote(sourcePath("tests/helpers/check_structure_readers.py").string()) +
                " output/" + c.fixture + ".modified.pdb " + protein.getCurveChainID() + " " +
                std::to_string(boundaries.size() - 1),
            status);
    EXPECT_EQ(status, 0) << read;
    EXPECT_NE(read.find("readers check passed"), std::string::npos) << read;
  }
}
