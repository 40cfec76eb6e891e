// Whole runs that write the HTML report: the page is written alone when
// asked alone, asking for it changes no other file, its data block holds
// the run's JSON result figure for figure, and names from the file holding
// markup stay inside that block.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::readWholeFile;
using testing_support::runTool;
using testing_support::stageInput;

namespace {

// The page's data block, read back.
json pageData(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"tracefit-data\">";
  const size_t start = page.find(open);
  // A page without the block yields a null value. Looking up "result" in it then gives null as
  // well, so the caller's comparison fails instead of the lookup throwing.
  if (start == std::string::npos) return json();
  const size_t from = start + open.size();
  // The block ends at the first closing tag after it opens. A name that carried that tag unescaped
  // would cut the text short, and the parse would throw.
  return json::parse(page.substr(from, page.find("</script>", from) - from));
}

// The CPU times are the only figures that change from run to run.
json withoutTimes(json result) {
  // The parameter is a copy, so the caller's document keeps its times. They stand both at the top
  // level and in each piece, and both must go before two runs can compare equal.
  result.erase("cpu_seconds");
  for (json& piece : result["pieces"]) piece.erase("cpu_seconds");
  return result;
}

std::vector<std::string> withoutTimeLine(const std::string& report) {
  std::vector<std::string> lines = testing_support::nonEmptyLines(report);
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& line) {
                               return line.find("CPU time used:") != std::string::npos;
                             }),
              lines.end());
  return lines;
}

// A set, because a directory is listed in no fixed order. Subfolders are not entered, but their
// own names would count.
std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

struct HtmlCase {
  std::string input;  // relative to the project
  std::vector<std::string> options;
};

// The crafted names are what give the markup checks at the end of the loop something to find; the
// other inputs exercise different degrees and a split chain.
const std::vector<HtmlCase> CASES = {
    {"examples/5eep.pdb.gz", {"--maxdegree", "3"}},
    {"examples/5eep.pdb.gz", {"--maxdegree", "1"}},
    {"tests/golden/chain-break/input/cb.pdb", {"--maxdegree", "2", "--split"}},
    {"tests/fixtures/report/crafted-names.cif", {"--maxdegree", "3"}},
};

TEST(HtmlReportRun, WrittenAloneWhenAskedAlone) {
  fs::path scratch = testing_support::makeScratchDirectory("html-alone");
  std::string input = stageInput(testing_support::sourcePath("examples/5eep.pdb.gz"), scratch);
  auto result = runTool({"--pdbfile", input, "--outputs", "html", "--outdir", "out"}, scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(filesIn(scratch / "out"), std::set<std::string>{"5eep.html"});
  EXPECT_NE(result.out.find("files written: out/5eep.html"), std::string::npos) << result.out;
  fs::remove_all(scratch);
}

TEST(HtmlReportRun, HoldsTheJsonResultAndChangesNoOtherFile) {
  // A failed ASSERT leaves the whole test, so the cases after it do not run and its scratch folder
  // stays behind.
  for (const HtmlCase& c : CASES) {
    fs::path scratch = testing_support::makeScratchDirectory("html");
    std::string input = stageInput(testing_support::sourcePath(c.input), scratch);
    std::vector<std::string> base = {"--pdbfile", input};
    base.insert(base.end(), c.options.begin(), c.options.end());
    // Both runs share input and options and differ only in "html" and the folder, so a difference
    // between their files comes from asking for the page or from the run's own timing.
    std::vector<std::string> without = base, with = base;
    without.insert(without.end(), {"--outputs", "report,structure,json", "--outdir", "without"});
    with.insert(with.end(), {"--outputs", "report,structure,json,html", "--outdir", "with"});
    auto plain = runTool(without, scratch);
    auto html = runTool(with, scratch);
    ASSERT_EQ(plain.exitStatus, 0) << plain.out;
    ASSERT_EQ(html.exitStatus, 0) << html.out;

    std::string name = testing_support::structureName(input);
    std::set<std::string> files = filesIn(scratch / "without");
    // The comparison is exact: a file lost because of the page fails it just as an additional one
    // does.
    std::set<std::string> expected = files;
    expected.insert(name + ".html");
    EXPECT_EQ(filesIn(scratch / "with"), expected) << c.input;
    for (const std::string& file : files) {
      std::string a = readWholeFile(scratch / "without" / file);
      std::string b = readWholeFile(scratch / "with" / file);
      if (file.find(".json") != std::string::npos) {
        EXPECT_EQ(withoutTimes(json::parse(a)), withoutTimes(json::parse(b))) << file;
      } else if (file.find(".log") != std::string::npos) {
        EXPECT_EQ(withoutTimeLine(a), withoutTimeLine(b)) << file;
      } else {
        // Anything else, such as the rebuilt structure, must match byte for byte. A new output
        // that varies between runs needs its own branch above.
        EXPECT_EQ(a, b) << file;
      }
    }

    std::string page = readWholeFile(scratch / "with" / (name + ".html"));
    json data = pageData(page);
    json written = json::parse(readWholeFile(scratch / "with" / (name + ".json")));
    // Page and JSON file come from the same run, so the CPU times must agree too and are not
    // removed here.
    EXPECT_EQ(data["result"], written) << c.input;
    EXPECT_EQ(data["coordinates"].size(), written["trace"].size()) << c.input;
    // The crafted names are in the block as text, their markup escaped.
    EXPECT_EQ(page.find("<script>window"), std::string::npos) << c.input;
    // The search covers the whole page, not just the block, so the page's own markup cannot use
    // these tags either.
    EXPECT_EQ(page.find("<img"), std::string::npos) << c.input;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << c.input;
    fs::remove_all(scratch);
  }
}

}  // namespace
