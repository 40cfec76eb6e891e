#include "main/CommandLine.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <set>
#include <thread>

#include "core/BatchInputs.h"
#include "core/SelectionSuffix.h"
#include "core/StructureInput.h"
#include "libvorn/FieldText.h"
#include "libvorn/Printable.h"
#include "results/OutputTable.h"
#include "support/Refusal.h"
#include "support/WorkQueue.h"

namespace po = boost::program_options;

namespace {

std::string outputsHelp() {
  static const std::string help =
      "output files, comma-separated from " + outputNames() + " [report,structure,pymol]";
  return help;
}

po::options_description optionTable() {
  // The descriptions start in column 24 as they always have: a name longer
  // than that column puts its description on the next line instead of
  // moving every other one.
  po::options_description options("Allowed options", 80, 56);
  options.add_options()("help", "produce help message")("pdbfile", po::value<std::string>(),
                                                        "path to pdb file")(
      "maxdegree", po::value<int>(), "maximum degree of the Bezier curve [1, 2 or 3]")(
      "verbose", "detailed output")("model", po::value<long>(),
                                    "serial number of the model to fit [the first]")(
      "chain", po::value<std::string>(), "chains to fit, comma-separated [all]")(
      "outdir", po::value<std::string>(), "folder for the output files [output]")(
      "outputs", po::value<std::string>(), outputsHelp().c_str())(
      "split", "fit each gap-free piece of each chain on its own")("threads", po::value<int>(),
                                                                   "pieces fitted in parallel [1]")(
      "residues", po::value<std::string>(),
      "residues read: standard, or polymer (modified and D-amino acids too) [standard]")(
      "max-segment-length", po::value<int>(), "most residues of one curve segment [30]")(
      "min-plddt", po::value<std::string>(),
      "leave out residues of confidence (pLDDT, 0-100) below this and split there")(
      "force-plddt",
      "with --min-plddt, read the B-factors as pLDDT even in an experimental structure")(
      "inputs", po::value<std::string>(),
      "file listing structure files, one a line (- reads standard input); structure files "
      "and tar archives may also follow the options");
  return options;
}

// The structure files given after the options; not shown among the options.
po::options_description inputFileTable() {
  po::options_description files;
  files.add_options()("input-file", po::value<std::vector<std::string>>(), "structure files");
  return files;
}

// A command line the option library rejects (unknown or repeated option,
// missing or malformed value) is refused with the library's own words.
po::variables_map parseOptions(int argc, char** argv, const po::options_description& options) {
  po::variables_map values;
  po::options_description all;
  all.add(options).add(inputFileTable());
  po::positional_options_description files;
  files.add("input-file", -1);
  try {
    po::store(po::command_line_parser(argc, argv).options(all).positional(files).run(), values);
    po::notify(values);
  } catch (const po::error& error) {
    std::cout << error.what() << "\n";
    Usage(argv[0], options);
  }
  return values;
}

void readMaximumDegree(const po::variables_map& values, Parameters& parameters,
                       const char* programName, const po::options_description& options) {
  if (!values.count("maxdegree")) {
    parameters.maxDegree = 1;
    std::cout << "Degree of Bezier curve unspecified ...\n";
    std::cout << "Fitting default linear model ...\n\n";
    return;
  }
  parameters.maxDegree = values["maxdegree"].as<int>();
  // Unsigned comparison: 0 and negative degrees wrap to large values.
  if (static_cast<unsigned>(parameters.maxDegree) - 1 > 2) {
    std::cout << "Unsupported degree specified ...\n";
    Usage(programName, options);
  }
  std::cout << "Fitting the protein structure using a Bezier curve of "
            << "maximum degree " << parameters.maxDegree << "\n\n";
}

// The words of a comma list; an empty word (",A", "A,,B", "") is kept, so
// that the caller can refuse it.
std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    words.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return words;
    start = comma + 1;
  }
}

// A predicted model's confidence is a pLDDT from 0 to 100; the whole text
// must be that number. Leaving residues out cuts the trace, so the run is
// a split run. Forcing pLDDT means nothing without a minimum.
void readMinimumConfidence(const po::variables_map& values, Parameters& parameters,
                           const char* programName, const po::options_description& options) {
  if (values.count("force-plddt") && !values.count("min-plddt")) {
    std::cout << "--force-plddt needs --min-plddt ...\n";
    Usage(programName, options);
  }
  if (!values.count("min-plddt")) return;
  const std::string text = values["min-plddt"].as<std::string>();
  char* end = nullptr;
  const double minimum = std::strtod(text.c_str(), &end);
  const bool number = !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) &&
                      end == text.c_str() + text.size();
  if (!number || !(minimum >= 0 && minimum <= 100)) {
    std::cout << "Unsupported confidence \"" << vorn::printable(text)
              << "\" in --min-plddt; it is a number from 0 to 100 ...\n";
    Usage(programName, options);
  }
  parameters.minPlddt = minimum;
  parameters.forcePlddt = values.count("force-plddt") != 0;
  parameters.split = true;
}

// Below three residues no curve is left to fit; far above a long helix the
// matrix only grows.
void readMaximumSegmentLength(const po::variables_map& values, Parameters& parameters,
                              const char* programName, const po::options_description& options) {
  if (!values.count("max-segment-length")) return;
  const int length = values["max-segment-length"].as<int>();
  if (length < FitOptions::SHORTEST_SEGMENT_LIMIT || length > FitOptions::LONGEST_SEGMENT_LIMIT) {
    std::cout << "Unsupported segment length " << length << " in --max-segment-length; it is "
              << FitOptions::SHORTEST_SEGMENT_LIMIT << " to " << FitOptions::LONGEST_SEGMENT_LIMIT
              << " residues ...\n";
    Usage(programName, options);
  }
  parameters.maxSegmentLength = length;
}

// A chain is named as the readers name it, without blanks around it (" "
// is the blank chain); one named twice would be fitted once, so the
// command line is a mistake.
void readChains(const po::variables_map& values, Parameters& parameters, const char* programName,
                const po::options_description& options) {
  parameters.chains = commaList(values["chain"].as<std::string>());
  std::set<std::string> named;
  for (const std::string& chain : parameters.chains) {
    if (chain.empty()) {
      std::cout << "Empty chain identifier in --chain ...\n";
      Usage(programName, options);
    }
    const std::string trimmed = vorn::trimmed(chain);
    if (!named.insert(trimmed).second) {
      std::cout << "Chain \"" << vorn::printable(trimmed.empty() ? " " : trimmed)
                << "\" named twice in --chain ...\n";
      Usage(programName, options);
    }
  }
}

// More threads than the machine has CPUs only take turns on them; beyond
// the pool's limit the rest are not started at all.
void noteThreadsBeyondTheMachine(int threads) {
  const unsigned cpus = std::thread::hardware_concurrency();
  if (threads > MAXIMUM_THREADS) {
    std::cerr << "Note: --threads " << threads << ": at most " << MAXIMUM_THREADS
              << " threads are used" << std::endl;
  } else if (cpus > 0 && static_cast<unsigned>(threads) > cpus) {
    std::cerr << "Note: --threads " << threads << ": this machine has " << cpus
              << (cpus == 1 ? " CPU" : " CPUs") << "; the threads beyond them take turns"
              << std::endl;
  }
}

// The options beyond the classic four print nothing when they are valid, so
// that a run's console output changes only by what they add to the run.
void readExtendedOptions(const po::variables_map& values, Parameters& parameters,
                         const char* programName, const po::options_description& options) {
  for (const char* name : {"model", "chain", "outdir", "outputs", "split", "threads", "residues",
                           "min-plddt", "inputs", "max-segment-length"}) {
    if (values.count(name)) parameters.extendedRun = true;
  }
  if (values.count("model")) parameters.model = values["model"].as<long>();
  if (values.count("chain")) readChains(values, parameters, programName, options);
  if (values.count("outdir")) {
    parameters.outputDirectory = values["outdir"].as<std::string>();
    if (parameters.outputDirectory.empty()) {
      std::cout << "Empty output folder in --outdir ...\n";
      Usage(programName, options);
    }
  }
  if (values.count("outputs")) {
    parameters.outputs.clear();
    for (const std::string& name : commaList(values["outputs"].as<std::string>())) {
      if (findOutput(name) == nullptr) {
        std::cout << "Unknown output \"" << vorn::printable(name) << "\" in --outputs ...\n";
        Usage(programName, options);
      }
      parameters.outputs.insert(name);
    }
  }
  if (values.count("residues")) {
    const std::string rule = values["residues"].as<std::string>();
    if (rule != "standard" && rule != "polymer") {
      std::cout << "Unknown residue rule \"" << vorn::printable(rule) << "\" in --residues ...\n";
      Usage(programName, options);
    }
    parameters.residueRule =
        rule == "polymer" ? vorn::ResidueRule::POLYMER : vorn::ResidueRule::STANDARD;
  }
  parameters.split = values.count("split") != 0;
  readMinimumConfidence(values, parameters, programName, options);
  readMaximumSegmentLength(values, parameters, programName, options);
  if (values.count("threads")) {
    parameters.threads = values["threads"].as<int>();
    if (parameters.threads < 1) {
      std::cout << "Unsupported number of threads specified ...\n";
      Usage(programName, options);
    }
    noteThreadsBeyondTheMachine(parameters.threads);
  }
}

// The one structure of --pdbfile, or the several of the files after the
// options and the list of --inputs. A single file after the options, without
// a list or an output folder, is a run of that file as --pdbfile gives it.
void readInputs(const po::variables_map& values, RunRequest& parameters) {
  std::vector<std::string> files;
  if (values.count("input-file")) files = values["input-file"].as<std::vector<std::string>>();
  std::string list = values.count("inputs") ? values["inputs"].as<std::string>() : "";
  if (values.count("inputs") && list.empty())
    fail("--inputs needs the path of a list, or -", RefusalKind::REQUEST);
  if (values.count("pdbfile")) {
    parameters.pdbFile = values["pdbfile"].as<std::string>();
    if (!files.empty() || !list.empty()) {
      fail(
          "--pdbfile takes one structure file and no other inputs: give several files "
          "after the options, or a list with --inputs, without --pdbfile",
          RefusalKind::REQUEST);
    }
    return;
  }
  const bool oneFile = files.size() == 1 && list.empty() && !values.count("outdir") &&
                       !BatchInputs::isArchiveName(files[0]);
  if (oneFile) {
    parameters.pdbFile = files[0];
    return;
  }
  parameters.inputs = files;
  parameters.inputList = list;
}

// Standard input holds one text: either the list of inputs or one structure,
// and that structure once.
void checkStandardInput(const RunRequest& parameters) {
  const auto given = std::count(parameters.inputs.begin(), parameters.inputs.end(), STANDARD_INPUT);
  if (given != 0 && parameters.inputList == STANDARD_INPUT) {
    fail("standard input holds either the list of --inputs - or one structure (-), not both",
         RefusalKind::REQUEST);
  }
  if (given > 1) fail("- (standard input) may be given once", RefusalKind::REQUEST);
}

// Structure files given after the options, and any run given a newer
// option, read as other tools read: records the format does not define
// passed over, pipes and standard input ("-", whose outputs are named
// "stdin") read into memory. The classic --pdbfile run refuses both.
void readAsOtherTools(const po::variables_map& values, RunRequest& parameters) {
  if (!parameters.extendedRun && !values.count("input-file")) return;
  parameters.skipUnknownRecords = true;
  parameters.readsStreams = true;
  if (parameters.pdbFile == STANDARD_INPUT) {
    parameters.outputName = "stdin" + selectionSuffix(parameters);
  }
}

// A run of several structures writes its table and each structure's files
// into the output folder, so it needs one; the diagnostic files of
// --verbose belong to a run of one structure.
void checkManyInputs(const RunRequest& parameters) {
  if (parameters.outputDirectory.empty()) {
    fail("--outdir is required with several inputs, a list of inputs or a tar archive",
         RefusalKind::REQUEST);
  }
  if (parameters.verbose)
    fail("--verbose takes one structure file (--pdbfile)", RefusalKind::REQUEST);
}

}  // namespace

RunRequest parseCommandLineInput(int argc, char** argv) {
  // Asked alone, so that no other run's output (the usage text among it)
  // changes by it.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "tracefit " << TRACEFIT_VERSION << std::endl;
    std::exit(0);
  }
  std::cout << "Checking command-line input ..." << std::endl;
  po::options_description options = optionTable();
  po::variables_map values = parseOptions(argc, argv, options);

  if (values.count("help")) Usage(argv[0], options);

  RunRequest parameters;
  parameters.verbose = values.count("verbose") ? 1 : 0;

  readInputs(values, parameters);
  if (parameters.pdbFile.empty() && !parameters.fitsMany()) {
    std::cout << "PDB file not specified ...\n";
    Usage(argv[0], options);
  }
  if (!parameters.fitsMany()) std::cout << "Using PDB file: " << parameters.pdbFile << "\n";

  readMaximumDegree(values, parameters, argv[0], options);
  readExtendedOptions(values, parameters, argv[0], options);
  readAsOtherTools(values, parameters);
  if (parameters.fitsMany()) {
    checkStandardInput(parameters);
    checkManyInputs(parameters);
  }

  for (int count = 0; count < parameters.maxDegree; count++) {
    parameters.controlPoints.push_back(count);
  }
  parameters.controlString = getControlString(parameters.controlPoints);
  return parameters;
}

void Usage(const char* programName, const po::options_description& options) {
  std::cout << "Usage: " << programName << " [options]\n";
  std::cout << options << "\n";
  std::cout.flush();
  std::exit(1);
}

std::string getControlString(const std::vector<int>& controlPoints) {
  std::string digits;
  for (int count : controlPoints) digits += boost::lexical_cast<std::string>(count);
  return digits;
}
