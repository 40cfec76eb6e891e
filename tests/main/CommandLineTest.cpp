/*
 * Tests the command line at two levels: whole runs of the tool, judged by exit status and by what
 * they print, and direct calls of the parser, judged by the fields it fills in. The refused
 * command lines form a table whose expected output is put together from shared pieces in the order
 * the tool prints them: the checking line, the file, the degree, then the message and often the
 * usage. Whole runs take place in a scratch directory that the test creates and removes. The test
 * of the thread note also depends on the number of CPUs of the machine it runs on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"
#include "main/CommandLine.h"
#include "support/WorkQueue.h"

using testing_support::runTool;

namespace {

// Every expected output in the table starts with this line, even for help and for command lines
// the option library rejects.
const std::string CHECKING = "Checking command-line input ...\n";

// The usage is compared character by character, including the blanks that wrapping leaves at some
// line ends. A new option, a changed default or another line break in the tool has to be repeated
// here, or most of the table fails.
std::string usageText() {
  return std::string("Usage: ") + TRACEFIT_BINARY +
         " [options]\n"
         "Allowed options:\n"
         "  --help                produce help message\n"
         "  --pdbfile arg         path to pdb file\n"
         "  --maxdegree arg       maximum degree of the Bezier curve [1, 2 or 3]\n"
         "  --verbose             detailed output\n"
         "  --model arg           serial number of the model to fit [the first]\n"
         "  --chain arg           chains to fit, comma-separated [all]\n"
         "  --outdir arg          folder for the output files [output]\n"
         "  --outputs arg         output files, comma-separated from report, structure, \n"
         "                        pymol, json, html [report,structure,pymol]\n"
         "  --split               fit each gap-free piece of each chain on its own\n"
         "  --threads arg         pieces fitted in parallel [1]\n"
         "  --residues arg        residues read: standard, or polymer (modified and \n"
         "                        D-amino acids too) [standard]\n"
         "  --max-segment-length arg\n"
         "                        most residues of one curve segment [30]\n"
         "  --min-plddt arg       leave out residues of confidence (pLDDT, 0-100) below \n"
         "                        this and split there\n"
         "  --force-plddt         with --min-plddt, read the B-factors as pLDDT even in \n"
         "                        an experimental structure\n"
         "  --inputs arg          file listing structure files, one a line (- reads \n"
         "                        standard input); structure files and tar archives may \n"
         "                        also follow the options\n"
         "\n";
}

// The name is passed apart from the path because the two are printed differently: x.pdb is
// expected as x in the first line, and dir.old/1abc.pdb as 1abc.pdb, while the second line has the
// path as it was given.
std::string missingFile(const std::string& path, const std::string& name) {
  return "Building segmentation profile of " + name + " ...\n\nFile \"" + path +
         "\" does not exist ...\n";
}

// One row of the table. The label becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores; the expected output is everything the run writes to standard
// output.
struct CommandLineCase {
  std::string label;
  std::vector<std::string> arguments;
  std::string expectedOutput;
};

class CommandLineRefusal : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineRefusal, PrintsItsLinesAndEndsWithStatusOne) {
  const CommandLineCase& c = GetParam();
  auto scratch = testing_support::makeScratchDirectory("cli");
  auto result = runTool(c.arguments, scratch);
  // All rows end with status 1, including the request for help and the missing file. The messages
  // are expected on standard output, and standard error must stay empty.
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, c.expectedOutput);
  EXPECT_EQ(result.err, "");
  // The checks above are EXPECT, not ASSERT, so the directory is removed even when one of them
  // fails.
  std::filesystem::remove_all(scratch);
}

const std::string USING = "Using PDB file: x.pdb\n";
const std::string UNSUPPORTED = "Unsupported degree specified ...\n";
// The text ends with a blank line, after which comes either the refusal of an option or the start
// of the run.
const std::string DEFAULT_DEGREE =
    "Degree of Bezier curve unspecified ...\nFitting default linear model ...\n\n";

// A command line the option library rejects: its message, then the usage.
CommandLineCase rejectedByTheLibrary(const std::string& label, std::vector<std::string> arguments,
                                     const std::string& message) {
  // The file is not mentioned, even when one was given: the library rejects the command line
  // before the tool gets to stating its choices.
  return {label, std::move(arguments), CHECKING + message + "\n" + usageText()};
}

// An option beyond the classic four given a value it cannot use, after a
// file and no degree: the run states both, then refuses the value.
CommandLineCase refusedOption(const std::string& label, std::vector<std::string> option,
                              const std::string& message) {
  std::vector<std::string> arguments = {"--pdbfile", "x.pdb"};
  arguments.insert(arguments.end(), option.begin(), option.end());
  // The caller gives the message without its closing dots, which are added here. The missing
  // degree is stated before the value is refused, so moving that check ahead of the degree would
  // change the output of all these rows.
  return {label, arguments, CHECKING + USING + DEFAULT_DEGREE + message + " ...\n" + usageText()};
}

// The large numbers are chosen to catch a conversion that wraps: 4294967298 is 2^32 + 2 and would
// become degree 2, and 4294967326 is 2^32 + 30 and would become length 30, both of them permitted
// values. A comma at the end, as in "json,", leaves an empty name behind it, which is refused like
// an unknown one. For segment length the rows sit just outside the range, at 2 and 1001. The
// function at the end takes each test's name from its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusal,
    ::testing::Values(
        CommandLineCase{"NoArguments", {}, CHECKING + "PDB file not specified ...\n" + usageText()},
        CommandLineCase{"HelpWinsOverAValidRequest",
                        {"--pdbfile", "x.pdb", "--maxdegree", "2", "--help"},
                        CHECKING + usageText()},
        CommandLineCase{
            "VerboseAlone", {"--verbose"}, CHECKING + "PDB file not specified ...\n" + usageText()},
        CommandLineCase{"BareWordIsTheFileToFit",
                        {"x.pdb"},
                        CHECKING + USING + DEFAULT_DEGREE + missingFile("x.pdb", "x")},
        CommandLineCase{"DegreeZero",
                        {"--pdbfile", "x.pdb", "--maxdegree", "0"},
                        CHECKING + USING + UNSUPPORTED + usageText()},
        CommandLineCase{"DegreeFour",
                        {"--pdbfile", "x.pdb", "--maxdegree", "4"},
                        CHECKING + USING + UNSUPPORTED + usageText()},
        CommandLineCase{"NegativeDegree",
                        {"--pdbfile", "x.pdb", "--maxdegree", "-1"},
                        CHECKING + USING + UNSUPPORTED + usageText()},
        CommandLineCase{"FileAloneFallsBackToDegreeOne",
                        {"--pdbfile", "x.pdb"},
                        CHECKING + USING + "Degree of Bezier curve unspecified ...\n" +
                            "Fitting default linear model ...\n\n" + missingFile("x.pdb", "x")},
        CommandLineCase{"DegreeOneIsStatedExplicitly",
                        {"--pdbfile", "x.pdb", "--maxdegree", "1"},
                        CHECKING + USING +
                            "Fitting the protein structure using a Bezier curve of maximum "
                            "degree 1\n\n" +
                            missingFile("x.pdb", "x")},
        CommandLineCase{"MissingFileInADirectoryWithDots",
                        {"--pdbfile", "dir.old/1abc.pdb", "--maxdegree", "3"},
                        CHECKING + "Using PDB file: dir.old/1abc.pdb\n" +
                            "Fitting the protein structure using a Bezier curve of maximum "
                            "degree 3\n\n" +
                            missingFile("dir.old/1abc.pdb", "1abc.pdb")},
        // Command lines the option library itself rejects.
        rejectedByTheLibrary("UndeclaredOption", {"--pdbfile", "x.pdb", "--colour"},
                             "unrecognised option '--colour'"),
        rejectedByTheLibrary("RepeatedOption", {"--pdbfile", "x.pdb", "--pdbfile", "y.pdb"},
                             "option '--pdbfile' cannot be specified more than once"),
        rejectedByTheLibrary("MissingValue", {"--pdbfile"},
                             "the required argument for option '--pdbfile' is missing"),
        rejectedByTheLibrary("DegreeNotAnInteger", {"--pdbfile", "x.pdb", "--maxdegree", "two"},
                             "the argument ('two') for option '--maxdegree' is invalid"),
        rejectedByTheLibrary("DegreeBeyondInt", {"--pdbfile", "x.pdb", "--maxdegree", "4294967298"},
                             "the argument ('4294967298') for option '--maxdegree' is invalid"),
        // The options beyond the classic four refuse what they cannot use.
        refusedOption("UnknownOutput", {"--outputs", "report,pdf"},
                      "Unknown output \"pdf\" in --outputs"),
        refusedOption("EmptyOutputName", {"--outputs", "json,"},
                      "Unknown output \"\" in --outputs"),
        refusedOption("UnknownResidueRule", {"--residues", "all"},
                      "Unknown residue rule \"all\" in --residues"),
        refusedOption("EmptyChain", {"--chain", "A,,B"}, "Empty chain identifier in --chain"),
        // A chain is named without the blanks around it, so " A" is A again.
        refusedOption("ChainTwice", {"--chain", "A,B,A"}, "Chain \"A\" named twice in --chain"),
        refusedOption("ChainTwiceWithBlanks", {"--chain", "A, A "},
                      "Chain \"A\" named twice in --chain"),
        refusedOption("BlankChainTwice", {"--chain", " ,  "}, "Chain \" \" named twice in --chain"),
        refusedOption("EmptyOutputFolder", {"--outdir", ""}, "Empty output folder in --outdir"),
        refusedOption("NoThreads", {"--threads", "0"}, "Unsupported number of threads specified"),
        refusedOption("ForcedWithoutMinimum", {"--force-plddt"}, "--force-plddt needs --min-plddt"),
        // Fewer than three residues leave no curve; beyond a thousand only
        // the matrix grows.
        refusedOption("SegmentOfTwo", {"--max-segment-length", "2"},
                      "Unsupported segment length 2 in --max-segment-length; it is 3 to 1000 "
                      "residues"),
        refusedOption("NegativeSegment", {"--max-segment-length", "-30"},
                      "Unsupported segment length -30 in --max-segment-length; it is 3 to 1000 "
                      "residues"),
        refusedOption("SegmentBeyondAThousand", {"--max-segment-length", "1001"},
                      "Unsupported segment length 1001 in --max-segment-length; it is 3 to 1000 "
                      "residues"),
        rejectedByTheLibrary("SegmentNotAnInteger",
                             {"--pdbfile", "x.pdb", "--max-segment-length", "60.5"},
                             "the argument ('60.5') for option '--max-segment-length' is invalid"),
        rejectedByTheLibrary(
            "SegmentBeyondInt", {"--pdbfile", "x.pdb", "--max-segment-length", "4294967326"},
            "the argument ('4294967326') for option '--max-segment-length' is invalid"),
        rejectedByTheLibrary("ModelNotANumber", {"--pdbfile", "x.pdb", "--model", "first"},
                             "the argument ('first') for option '--model' is invalid")),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.label; });

// Calls the parser in this process with "tracefit" as the program name. The argument pointers lead
// into the strings of words, which is why the list is taken by value: it can be changed and lives
// until the call is over. What the parser prints is caught and dropped, to keep it out of the
// test's own output.
RunRequest parse(std::vector<std::string> words) {
  std::vector<char*> argv;
  static std::string program = "tracefit";
  argv.push_back(program.data());
  for (auto& word : words) argv.push_back(word.data());
  ::testing::internal::CaptureStdout();
  RunRequest parameters = parseCommandLineInput(static_cast<int>(argv.size()), argv.data());
  ::testing::internal::GetCapturedStdout();
  return parameters;
}

TEST(ParseCommandLineInput, FillsTheRecordFromTheDegree) {
  struct Expected {
    std::vector<std::string> words;
    int maxDegree;
    std::vector<int> controlPoints;
    std::string controlString;
    int verbose;
  };
  // The control points run from 0 to the degree minus 1, and the string is their digits in a row:
  // degree 3 gives {0, 1, 2} and "012". Leaving the degree out gives the same record as asking for
  // 1. The last row puts the degree before the file, so the order of the options must not matter.
  std::vector<Expected> cases = {
      {{"--pdbfile", "a.pdb"}, 1, {0}, "0", 0},
      {{"--pdbfile", "a.pdb", "--maxdegree", "1"}, 1, {0}, "0", 0},
      {{"--pdbfile", "a.pdb", "--maxdegree", "2", "--verbose"}, 2, {0, 1}, "01", 1},
      {{"--maxdegree", "3", "--pdbfile", "a.pdb"}, 3, {0, 1, 2}, "012", 0},
  };
  for (const auto& c : cases) {
    Parameters p = parse(c.words);
    EXPECT_EQ(p.pdbFile, "a.pdb");
    EXPECT_EQ(p.maxDegree, c.maxDegree);
    EXPECT_EQ(p.controlPoints, c.controlPoints);
    EXPECT_EQ(p.controlString, c.controlString);
    EXPECT_EQ(p.verbose, c.verbose);
  }
}

TEST(ParseCommandLineInput, ReadsTheOptionsBeyondTheClassicFour) {
  // With none of the further options the run is not an extended one, the three default outputs are
  // set, and the model is left empty rather than given a number.
  Parameters classic = parse({"--pdbfile", "a.pdb"});
  EXPECT_FALSE(classic.extendedRun);
  EXPECT_EQ(classic.outputs, (std::set<std::string>{"report", "structure", "pymol"}));
  EXPECT_FALSE(classic.model.has_value());

  Parameters p = parse({"--pdbfile", "a.pdb", "--model", "2", "--chain", "B,A", "--outdir", "out/x",
                        "--outputs", "json,report", "--split", "--threads", "2"});
  EXPECT_TRUE(p.extendedRun);
  EXPECT_EQ(p.model, 2);
  // Chains keep the order in which they were named, B before A. The outputs are a set, so their
  // order on the command line is lost.
  EXPECT_EQ(p.chains, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(p.outputDirectory, "out/x");
  EXPECT_EQ(p.outputs, (std::set<std::string>{"json", "report"}));
  EXPECT_TRUE(p.split);
  EXPECT_EQ(p.threads, 2);
  // One further option is enough, even a switch without a value.
  EXPECT_TRUE(parse({"--pdbfile", "a.pdb", "--split"}).extendedRun);
  EXPECT_EQ(p.residueRule, vorn::ResidueRule::STANDARD);

  Parameters polymer = parse({"--pdbfile", "a.pdb", "--residues", "polymer"});
  EXPECT_TRUE(polymer.extendedRun);
  EXPECT_EQ(polymer.residueRule, vorn::ResidueRule::POLYMER);
  // Naming the default rule still makes the run extended: what counts is that the option was
  // given, not that its value differs from the default.
  Parameters standard = parse({"--pdbfile", "a.pdb", "--residues", "standard"});
  EXPECT_TRUE(standard.extendedRun);
  EXPECT_EQ(standard.residueRule, vorn::ResidueRule::STANDARD);
}

TEST(ParseCommandLineInput, TheLongestSegmentMakesAModernRunAndKeepsItsBounds) {
  EXPECT_EQ(parse({"--pdbfile", "a.pdb"}).maxSegmentLength, 30);
  // 3 and 1000 are the ends of the permitted range and must be accepted; the table above refuses 2
  // and 1001. The 30 equals the default, yet giving it makes the run extended.
  for (int length : {3, 30, 60, 1000}) {
    Parameters p = parse({"--pdbfile", "a.pdb", "--max-segment-length", std::to_string(length)});
    EXPECT_TRUE(p.extendedRun) << length;
    EXPECT_EQ(p.maxSegmentLength, length);
  }
}

// More threads than the machine has CPUs are noted in one line on standard
// error; as many as it has are not, and beyond the pool's limit the limit is.
TEST(ThreadsNote, TellsOfThreadsBeyondTheMachine) {
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency returns 0 when the number is not known. From the limit on, one thread
  // more than the CPUs would bring the note about the limit instead of the one about the machine,
  // so the second row below could not hold.
  if (cpus == 0 || cpus >= MAXIMUM_THREADS) GTEST_SKIP() << "CPUs not known, or past the limit";
  const std::filesystem::path scratch = testing_support::makeScratchDirectory("threads-note");
  // The run has to succeed, so unlike the table above this test needs a real structure file,
  // brought into the scratch directory.
  const std::string file = testing_support::stageInput(
      testing_support::sourcePath("tests/fixtures/reader/chains.pdb"), scratch);
  const std::string beyond = std::to_string(cpus + 1);
  // Threads equal to the CPUs bring no note, one more brings the note about the machine, and 1000
  // is past the limit, so only the limit is named. On a machine with 8 CPUs the rows ask for 8, 9
  // and 1000.
  const std::pair<std::string, std::string> cases[] = {
      {std::to_string(cpus), ""},
      {beyond, "Note: --threads " + beyond + ": this machine has " + std::to_string(cpus) +
                   (cpus == 1 ? " CPU" : " CPUs") + "; the threads beyond them take turns\n"},
      {"1000", "Note: --threads 1000: at most 256 threads are used\n"},
  };
  for (const auto& [threads, note] : cases) {
    const auto result = runTool(
        {"--pdbfile", file, "--outputs", "json", "--threads", threads, "--outdir", "out"}, scratch);
    // Asking for too many threads is no error: the note is all that changes, and the fit still
    // ends with status 0. The tool's output is added to the failure message to show what went
    // wrong.
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    // The fit may note more of its own.
    const size_t start = result.err.find("Note: --threads");
    // Cuts out the line of the note with its line break, so that other notes on standard error do
    // not disturb the comparison. A note from offset 10 with its line break at 50 gives 50 + 1 -
    // 10 = 41 characters. An empty text stands for no note at all.
    const std::string said =
        start == std::string::npos
            ? ""
            : result.err.substr(start, result.err.find('\n', start) + 1 - start);
    EXPECT_EQ(said, note) << threads;
  }
  std::filesystem::remove_all(scratch);
}

TEST(GetControlString, ConcatenatesDecimalForms) {
  EXPECT_EQ(getControlString({}), "");
  EXPECT_EQ(getControlString({0, 1, 2}), "012");
  // Nothing separates the numbers, so 10 and -3 simply run together, and the string cannot in
  // general be split back into its numbers.
  EXPECT_EQ(getControlString({10, -3}), "10-3");
}

}  // namespace
