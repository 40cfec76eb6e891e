/*
 * Runs the whole fit through its three entries, a file, a stream and a trace already in memory,
 * and checks that the same residues give the same result document whichever way they come in.
 * Documents are compared with their times taken out, since those differ from run to run. The rest
 * covers failures: each refusal is compared with the full text the program prints, so a change of
 * wording, spacing or line breaks fails here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/FailureMessage.h"
#include "core/TraceFit.h"
#include "helpers/ExpectRefusal.h"
#include "helpers/RunTool.h"
#include "helpers/WithoutTimes.h"
#include "libvorn/Printable.h"
#include "libvorn/exceptions/ParserError.h"
#include "support/Refusal.h"

namespace {

using nlohmann::ordered_json;
using testing_support::expectRefusal;
using testing_support::sourcePath;
using testing_support::withoutTimes;

// Starts from the settings for degree 3, the highest accepted, and then fills in the file and the
// split choice.
Parameters fileParameters(const std::string& fixture, bool split) {
  Parameters parameters = TraceFit::parametersFor(3);
  parameters.pdbFile = sourcePath("tests/fixtures/" + fixture).string();
  parameters.split = split;
  return parameters;
}

// Puts the residues on the x axis, one for each number, so a test can place a NaN or an infinity
// at a chosen atom. All of them carry the same chain, number and name.
std::vector<TraceResidue> line(std::vector<double> xs) {
  std::vector<TraceResidue> trace;
  for (double x : xs) trace.emplace_back("A", "1", "GLY", vorn::Point<double>(x, 0, 0));
  return trace;
}

// The split fixture has a gap, a lone residue and two chains: the given
// trace goes through the same pieces as the file's.
TEST(TraceFit, GivenTraceGivesTheFilesResult) {
  for (bool split : {false, true}) {
    TraceFit fromFile = TraceFit::ofFile(fileParameters("split/missing-loop.pdb", split));
    TraceFit given =
        TraceFit::ofTrace(fileParameters("split/missing-loop.pdb", split), fromFile.getTrace());
    ordered_json expected = withoutTimes(fromFile.document());
    ordered_json document = withoutTimes(given.document());
    // The input block is the one part that may differ. The given trace reports an empty path
    // although its parameters still name the file, and its chains come from the residues. Both
    // blocks are checked first and then erased, so that the remaining documents can be compared
    // whole.
    EXPECT_EQ(document["input"], ordered_json::parse(
                                     R"({"path": "", "format": "array", "model": 1,
                                         "chains": ["A", "B"]})"));
    EXPECT_EQ(expected["input"]["format"], "pdb");
    document.erase("input");
    expected.erase("input");
    EXPECT_EQ(document, expected) << "split " << split;
    // Unsplit, the trace is one fit across gap and chains; split, it is five.
    EXPECT_EQ(fromFile.getFits().size(), split ? 5u : 1u);
  }
}

// Covers the file entry and the trace entry under one capture; their results go back to the caller
// and nothing goes to standard output.
TEST(TraceFit, PrintsNothing) {
  testing::internal::CaptureStdout();
  TraceFit fit = TraceFit::ofFile(fileParameters("split/missing-loop.pdb", true));
  TraceFit::ofTrace(fit.getParameters(), fit.getTrace());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(TraceFit, RefusesWithThePrintedMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  Parameters parameters = TraceFit::parametersFor(2);
  struct Case {
    std::vector<TraceResidue> trace;
    std::string message;
  };
  // Atoms are counted from 0 in the message: the NaN in third place is atom 2. Two atoms are the
  // least a trace may have, so both zero and one are tried.
  for (const Case& c : std::vector<Case>{
           {{}, "\nError: the trace given has 0 C-alpha atoms; at least two are needed ...\n"},
           {line({0}),
            "\nError: the trace given has 1 C-alpha atoms; at least two are needed ...\n"},
           {line({0, 3.8, nan}),
            "\nError: the trace given has a coordinate that is not a finite number at atom 2 "
            "...\n"},
           {line({-infinity, 3.8}),
            "\nError: the trace given has a coordinate that is not a finite number at atom 0 "
            "...\n"}}) {
    expectRefusal([&] { TraceFit::ofTrace(parameters, c.trace); }, c.message);
  }
  // The values just outside 1 to 3 and a negative one are refused while the parameters are made,
  // before there is any trace.
  for (int degree : {0, 4, -1}) {
    expectRefusal(
        [&] { TraceFit::parametersFor(degree); },
        "\nError: unsupported maximum degree " + std::to_string(degree) + "; it is 1, 2 or 3\n");
  }
  // The file is readable and only the model is absent, so the message lists the models that could
  // be chosen.
  Parameters noModel = fileParameters("reader/two_models.pdb", false);
  noModel.model = 9;
  expectRefusal([&] { TraceFit::ofFile(noModel); },
                "\nError: \"" + noModel.pdbFile + "\" has no model 9; its models are 1, 2 ...\n");
}

// Binary mode keeps the bytes as they are on disk, which the gzip fixture needs. A file that
// cannot be opened gives an empty string, not an error.
std::string bytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The text of a file read from a stream under the file's name is the file:
// the same document, the same helices and strands, the same refusals.
TEST(TraceFit, StreamReadsAsTheFileItHolds) {
  // Plain PDB, mmCIF and gzipped text, so the stream entry has to cope with the same formats and
  // compression as the file entry.
  for (const char* fixture :
       {"split/missing-loop.pdb", "report/crafted-names.cif", "reader/two_models.pdb.gz"}) {
    Parameters parameters = fileParameters(fixture, true);
    std::istringstream input(bytesOf(parameters.pdbFile));
    TraceFit fromFile = TraceFit::ofFile(parameters);
    TraceFit fromStream = TraceFit::ofStream(parameters, input);
    EXPECT_EQ(withoutTimes(fromStream.document()), withoutTimes(fromFile.document())) << fixture;
    // Compares only how many helices and strands were found, not where they lie.
    EXPECT_EQ(fromStream.getSecondaryStructure().size(), fromFile.getSecondaryStructure().size())
        << fixture;
  }
  Parameters noModel = fileParameters("split/missing-loop.pdb", false);
  std::istringstream input(bytesOf(noModel.pdbFile));
  // The bytes are read before the path is replaced. From here the name is only a label, and the
  // refusal must quote it.
  noModel.pdbFile = "in memory";
  noModel.model = 9;
  expectRefusal([&] { TraceFit::ofStream(noModel, input); },
                "\nError: \"in memory\" has no model 9; its models are 1 ...\n");
}

// The text of every kind of failure, as the program prints it.
TEST(FailureMessage, NamesTheFileAndTheReason) {
  // The parameter is auto so that each failure is thrown as its own type; a common base would
  // slice it. refusalOfFailure gets only the file name and has to find the exception being
  // handled, so it must be called inside the catch block.
  auto messageOf = [](auto failure) {
    try {
      throw failure;
    } catch (...) {
      return consoleText(refusalOfFailure("in\nput.pdb"));
    }
  };
  // A Refusal keeps its own text, and the file name passed in does not appear.
  EXPECT_EQ(messageOf(Refusal(RefusalKind::MISSING, "\"x\" does not exist")),
            "\nFile \"x\" does not exist ...\n");
  // The line break in the file name is printed as \x0a, so a name cannot split the message over
  // two lines.
  EXPECT_EQ(messageOf(vorn::ParserError("damaged stream", "in\nput.pdb")),
            "\nError: cannot read \"in\\x0aput.pdb\": " +
                vorn::printable(vorn::ParserError("damaged stream", "in\nput.pdb").what()) + "\n");
  EXPECT_EQ(messageOf(std::length_error("too long")), "\nError: \"in\\x0aput.pdb\": too long\n");
  // An int carries no text of its own, so a fixed phrase stands in for the reason.
  EXPECT_EQ(messageOf(42), "\nError: \"in\\x0aput.pdb\": unexpected failure\n");
}

}  // namespace
