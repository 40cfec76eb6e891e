#include "main/CommandLine.h"

#include <boost/lexical_cast.hpp>
#include <cstdlib>
#include <iostream>

namespace po = boost::program_options;

namespace {

po::options_description optionTable() {
  po::options_description options("Allowed options", 80);
  options.add_options()
      ("help", "produce help message")
      ("pdbfile", po::value<std::string>(), "path to pdb file")
      ("maxdegree", po::value<int>(), "maximum degree of the Bezier curve [1, 2 or 3]")
      ("verbose", "detailed output");
  return options;
}

// A command line the option library rejects (unknown or repeated option,
// missing or malformed value) is refused with the library's own words.
po::variables_map parseOptions(int argc, char** argv, const po::options_description& options) {
  po::variables_map values;
  try {
    po::store(po::parse_command_line(argc, argv, options), values);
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

}  // namespace

Parameters parseCommandLineInput(int argc, char** argv) {
  std::cout << "Checking command-line input ..." << std::endl;
  po::options_description options = optionTable();
  po::variables_map values = parseOptions(argc, argv, options);

  if (values.count("help")) Usage(argv[0], options);

  Parameters parameters;
  parameters.verbose = values.count("verbose") ? 1 : 0;

  if (!values.count("pdbfile")) {
    std::cout << "PDB file not specified ...\n";
    Usage(argv[0], options);
  }
  parameters.pdbFile = values["pdbfile"].as<std::string>();
  std::cout << "Using PDB file: " << parameters.pdbFile << "\n";

  readMaximumDegree(values, parameters, argv[0], options);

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
