// Whole runs on PDBx/mmCIF files: the same entry gives the same report and
// the same viewer selections in both formats; --model and --chain choose
// what is fitted in both; a structure past the PDB format's limits runs end
// to end and opens in PyMOL, gemmi and Biopython.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::nonEmptyLines;
using testing_support::readWholeFile;
using testing_support::shellQuote;

namespace {

const fs::path MMCIF_DIR = fs::path(TRACEFIT_DATA_DIR).parent_path() / "mmcif";
const std::string HELPERS = std::string(TRACEFIT_SOURCE_DIR) + "/tests/helpers/";

// A real file (an mmCIF name under ../shared/mmcif, any other under
// ../shared/data), or one of the project's under tests/ when the name starts
// with "fixtures/": those run in every checkout.
fs::path dataFile(const std::string& file) {
  if (file.rfind("fixtures/", 0) == 0) return testing_support::sourcePath("tests/" + file);
  const bool mmcif = file.find(".cif") != std::string::npos;
  return (mmcif ? MMCIF_DIR : fs::path(TRACEFIT_DATA_DIR)) / file;
}

// A scratch folder with an output folder and the given inputs linked in, so
// that the tool is given bare file names whose structure names do not
// depend on where the data lie.
fs::path scratchWith(const std::vector<fs::path>& inputs) {
  fs::path scratch = testing_support::makeScratchDirectory("mmcif");
  fs::create_directories(scratch / "output");
  for (const fs::path& input : inputs) testing_support::linkInput(input, scratch);
  return scratch;
}

std::string nameOf(const fs::path& file) {
  return testing_support::structureName(file.filename().string());
}

// A test's name for a file: its structure name, every character but a
// letter or digit written "_".
std::string testNameOf(const std::string& file) {
  std::string name = nameOf(file);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

std::string reportName(const std::string& name, const std::string& degree) {
  return name + (degree == "1" ? "-linear-fit.log" : "-nonlinear-fit.log");
}

// The report without the lines that name the file or give the CPU time.
std::vector<std::string> comparableReport(const fs::path& report) {
  std::vector<std::string> kept;
  for (const std::string& line : nonEmptyLines(readWholeFile(report))) {
    if (line.rfind("Using structure file:", 0) == 0 || line.rfind("CPU time used:", 0) == 0) {
      continue;
    }
    kept.push_back(line);
  }
  return kept;
}

// The segment selections of a viewer script, in order.
std::vector<std::string> segmentSelections(const fs::path& script) {
  std::vector<std::string> selections;
  for (const std::string& line : nonEmptyLines(readWholeFile(script))) {
    if (line.rfind("select seg", 0) == 0) selections.push_back(line);
  }
  return selections;
}

struct Pair {
  std::string pdb, mmcif;
};

const std::vector<Pair> PAIRS = {
    {"1crn.pdb", "1CRN.cif.gz"},
    {"1igy.pdb", "1igy.cif.gz"},
    {"1l2y.pdb", "1l2y.cif"},
    {"1o1z.pdb", "1o1z.cif"},
    {"1A8O.pdb.gz", "1A8O.cif.gz"},
    {"fixtures/plddt/5eep-plddt.pdb", "fixtures/plddt/5eep-modelcif.cif"},
    {"fixtures/reader/modified.pdb", "fixtures/reader/modified.cif"}};

class FormatPair : public ::testing::TestWithParam<Pair> {};

TEST_P(FormatPair, GivesTheSameReportAndSelectionsInBothFormats) {
  const fs::path pdb = dataFile(GetParam().pdb);
  const fs::path mmcif = dataFile(GetParam().mmcif);
  for (const fs::path& file : {pdb, mmcif}) {
    if (!fs::exists(file)) GTEST_SKIP() << "no " << file;
  }
  for (std::string degree : {"1", "2", "3"}) {
    // Both files of a pair have the same structure name: each runs apart.
    fs::path pdbRun = scratchWith({pdb}), mmcifRun = scratchWith({mmcif});
    for (const auto& [input, scratch] : {std::pair(pdb, pdbRun), std::pair(mmcif, mmcifRun)}) {
      auto result = testing_support::runTool(
          {"--pdbfile", input.filename().string(), "--maxdegree", degree}, scratch);
      ASSERT_EQ(result.exitStatus, 0) << result.out;
      EXPECT_EQ(result.err, "");
    }
    const fs::path a = pdbRun / "output", b = mmcifRun / "output";
    const std::string pdbName = nameOf(pdb), mmcifName = nameOf(mmcif);
    EXPECT_EQ(comparableReport(a / reportName(pdbName, degree)),
              comparableReport(b / reportName(mmcifName, degree)))
        << "degree " << degree;
    EXPECT_EQ(segmentSelections(a / (pdbName + ".pml")),
              segmentSelections(b / (mmcifName + ".pml")));
    EXPECT_TRUE(fs::exists(a / (pdbName + ".modified.pdb")));
    EXPECT_TRUE(fs::exists(b / (mmcifName + ".modified.cif")));
    EXPECT_FALSE(fs::exists(b / (mmcifName + ".modified.pdb")));
    EXPECT_NE(readWholeFile(b / (mmcifName + ".pml")).find("load " + mmcifName + ".modified.cif\n"),
              std::string::npos);
    fs::remove_all(pdbRun);
    fs::remove_all(mmcifRun);
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, FormatPair, ::testing::ValuesIn(PAIRS),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                           return testNameOf(info.param.pdb);
                         });

// The report head of a run that chose its model or chains, and the refusals
// of a model or chain the file does not hold, in both formats.
struct ChoiceCase {
  std::string label;
  std::string file;  // as dataFile takes it
  std::vector<std::string> options;
  int status;
  std::string expected;  // lines the report head holds, or the refusal's end
  std::string suffix;    // what the chosen model and chains add to the report's name
};

const std::vector<ChoiceCase> CHOICES = {
    {"NmrModelPdb",
     "1l2y.pdb",
     {"--model", "5"},
     0,
     "Model: 5\nChains: A\nNumber of residues: 20\n",
     "_m5"},
    {"NmrModelMmcif",
     "1l2y.cif",
     {"--model", "5"},
     0,
     "Model: 5\nChains: A\nNumber of residues: 20\n",
     "_m5"},
    {"ChainsInFileOrderPdb",
     "1igy.pdb",
     {"--chain", "B,A"},
     0,
     "Model: 1\nChains: A B\nNumber of residues: 647\n",
     "_B-A"},
    {"ChainsInFileOrderMmcif",
     "1igy.cif.gz",
     {"--chain", "B,A"},
     0,
     "Model: 1\nChains: A B\nNumber of residues: 647\n",
     "_B-A"},
    {"ModelAndChainMmcif",
     "3SN6.cif.gz",
     {"--model", "1", "--chain", "R"},
     0,
     "Model: 1\nChains: R\n",
     "_m1_R"},
    {"MissingModelPdb",
     "1l2y.pdb",
     {"--model", "39"},
     1,
     "has no model 39; its models are 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
     "17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38 "
     "...\n",
     ""},
    {"MissingModelMmcif",
     "1v5a-3models.cif",
     {"--model", "0"},
     1,
     "has no model 0; its models are 1, 2, 3 ...\n",
     ""},
    {"SingleModelPdbIsModelOne",
     "1crn.pdb",
     {"--model", "2"},
     1,
     "has no model 2; its models are 1 ...\n",
     ""},
    {"MissingChainPdb",
     "1igy.pdb",
     {"--chain", "A,Q"},
     1,
     "has no chain \"Q\" in model 1; its chains are A, B, C, D ...\n",
     ""},
    {"MissingChainMmcif",
     "3SN6.cif.gz",
     {"--chain", "a"},
     1,
     "has no chain \"a\" in model 1; its chains are A, B, G, R, N ...\n",
     ""},
    {"FixtureModelPdb",
     "fixtures/reader/two_models.pdb",
     {"--model", "2"},
     0,
     "Model: 2\nChains: A\nNumber of residues: 2\n",
     "_m2"},
    {"FixtureModelMmcif",
     "fixtures/reader/two_models.cif",
     {"--model", "2"},
     0,
     "Model: 2\nChains: A\nNumber of residues: 4\n",
     "_m2"},
    {"FixtureChainsInFileOrderPdb",
     "fixtures/reader/chains.pdb",
     {"--chain", "B,A"},
     0,
     "Model: 1\nChains: A B\nNumber of residues: 5\n",
     "_B-A"},
    {"FixtureChainsInFileOrderMmcif",
     "fixtures/reader/modified.cif",
     {"--chain", "B,A", "--residues", "polymer"},
     0,
     "Model: 1\nChains: A B\nNumber of residues: 8\n",
     "_B-A"},
    {"FixtureMissingModelPdb",
     "fixtures/reader/two_models.pdb",
     {"--model", "3"},
     1,
     "has no model 3; its models are 1, 2 ...\n",
     ""},
    {"FixtureMissingModelMmcif",
     "fixtures/reader/two_models.cif",
     {"--model", "0"},
     1,
     "has no model 0; its models are 1, 2 ...\n",
     ""},
    {"FixtureMissingChainPdb",
     "fixtures/reader/chains.pdb",
     {"--chain", "A,Q"},
     1,
     "has no chain \"Q\" in model 1; its chains are A, B, C, E ...\n",
     ""},
    {"FixtureMissingChainMmcif",
     "fixtures/reader/modified.cif",
     {"--chain", "A,Q"},
     1,
     "has no chain \"Q\" in model 1; its chains are A, B ...\n",
     ""},
};

class ModelAndChainChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ModelAndChainChoice, FitsWhatIsChosenOrRefusesWithWhatThereIs) {
  const ChoiceCase& c = GetParam();
  const fs::path input = dataFile(c.file);
  if (!fs::exists(input)) GTEST_SKIP() << "no " << input;
  fs::path scratch = scratchWith({input});
  std::vector<std::string> arguments = {"--pdbfile", input.filename().string()};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  auto result = testing_support::runTool(arguments, scratch);
  EXPECT_EQ(result.exitStatus, c.status) << result.out;
  EXPECT_EQ(testing_support::withoutNullModelNotes(result.err), "");
  if (c.status == 0) {
    const std::string report =
        readWholeFile(scratch / "output" / reportName(nameOf(input) + c.suffix, "1"));
    const std::string head = "Using structure file: " + input.filename().string() + "\n";
    EXPECT_EQ(report.substr(0, head.size() + c.expected.size()), head + c.expected);
  } else {
    const std::string line = "\nError: \"" + input.filename().string() + "\" " + c.expected;
    ASSERT_GE(result.out.size(), line.size());
    EXPECT_EQ(result.out.substr(result.out.size() - line.size()), line);
  }
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelAndChainChoice, ::testing::ValuesIn(CHOICES),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                           return info.param.label;
                         });

// Another model is another trace: the NMR models of one entry differ, and
// so do the two of a fixture.
class ModelChoice : public ::testing::TestWithParam<std::string> {};

TEST_P(ModelChoice, FitsTheChosenModelsCoordinates) {
  const fs::path input = dataFile(GetParam());
  if (!fs::exists(input)) GTEST_SKIP() << "no " << input;
  const std::string file = input.filename().string();
  fs::path scratch = scratchWith({input});
  auto report = [&](const std::string& suffix) {
    return readWholeFile(scratch / "output" / reportName(nameOf(input) + suffix, "1"));
  };
  ASSERT_EQ(testing_support::runTool({"--pdbfile", file}, scratch).exitStatus, 0);
  const std::string first = report("");
  ASSERT_EQ(testing_support::runTool({"--pdbfile", file, "--model", "1"}, scratch).exitStatus, 0);
  const std::string chosenFirst = report("_m1");
  ASSERT_EQ(testing_support::runTool({"--pdbfile", file, "--model", "2"}, scratch).exitStatus, 0);
  const std::string second = report("_m2");
  auto box = [](const std::string& text) { return text.substr(text.find("Bounding box volume")); };
  EXPECT_EQ(box(first).substr(0, 40), box(chosenFirst).substr(0, 40));
  EXPECT_NE(box(first).substr(0, 40), box(second).substr(0, 40));
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelChoice,
                         ::testing::Values("1l2y.cif", "fixtures/reader/two_models.cif"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return testNameOf(info.param);
                         });

using testing_support::Command;
using testing_support::run;

[[maybe_unused]] bool pymolAvailable() {
  return std::system(
             "PATH=/usr/bin:$PATH /usr/bin/python3 -c 'import pymol, gemmi' >/dev/null 2>&1 "
             "&& test -x /usr/bin/pymol") == 0;
}

// More than 99,999 atoms, chains "AB", "XYZ" and "Q7", and a chain of more
// than 9,999 residues: nothing of it fits the PDB columns. The viewer's
// check takes minutes and adds nothing under the sanitizers, which watch
// the tool itself.
TEST(PastThePdbLimits, RunsEndToEndAndOpensInTheViewerAndReaders) {
  fs::path scratch = testing_support::makeScratchDirectory("large");
  fs::create_directories(scratch / "output");
  const fs::path input = scratch / "large.cif";
  ASSERT_EQ(run("/usr/bin/python3 " + shellQuote(HELPERS + "make_large_mmcif.py") + " " +
                shellQuote(input.string()))
                .status,
            0);
  auto result = testing_support::runTool({"--pdbfile", "large.cif", "--maxdegree", "3"}, scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(result.err, "");
  const fs::path output = scratch / "output";
  const std::string report = readWholeFile(output / "large-nonlinear-fit.log");
  EXPECT_NE(report.find("Number of residues: 10820\n"), std::string::npos);
  EXPECT_NE(report.find("AB 10020"), std::string::npos);
  EXPECT_NE(report.find("XYZ 1"), std::string::npos);
  EXPECT_FALSE(testing_support::hasNonFiniteNumber(report));
#ifdef TRACEFIT_SANITIZED
  GTEST_SKIP() << "the viewer and readers check runs in the released build";
#else
  if (!pymolAvailable()) GTEST_SKIP() << "PyMOL or gemmi (Debian packages) not installed";
  const std::string script = readWholeFile(output / "large.pml");
  std::smatch curve;
  ASSERT_TRUE(std::regex_search(script, curve, std::regex(R"(select curve1, chain (\S+) and)")));
  const std::regex segmentSelection("select seg[0-9]+,");
  const auto segments = std::distance(
      std::sregex_iterator(script.begin(), script.end(), segmentSelection), std::sregex_iterator());
  Command viewer =
      run("cd " + shellQuote(output.string()) +
          " && PATH=/usr/bin:$PATH timeout 1200 pymol -cq large.pml " +
          shellQuote(HELPERS + "check_pymol_script.py") + " -- large.pml large-nonlinear-fit.log");
  EXPECT_EQ(viewer.status, 0) << viewer.output.substr(
      viewer.output.size() > 4000 ? viewer.output.size() - 4000 : 0);
  EXPECT_NE(viewer.output.find("PyMOL check passed"), std::string::npos);
  Command readers = run("/usr/bin/python3 " + shellQuote(HELPERS + "check_structure_readers.py") +
                        " " + shellQuote((output / "large.modified.cif").string()) + " " +
                        curve[1].str() + " " + std::to_string(segments));
  EXPECT_EQ(readers.status, 0) << readers.output;
#endif
  fs::remove_all(scratch);
}

}  // namespace
