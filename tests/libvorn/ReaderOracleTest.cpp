// The reader against an independent parser: for every PDB file of the
// project's fixtures and of the shared data folder, the C-alpha trace of the
// default model (chain, residue identifier, x, y, z, in tree order) must
// equal the one that ca_trace_oracle.py computes with gemmi under the
// reader's documented rules, and the files the oracle says the reader must
// refuse must be refused for the same reason. Skipped when gemmi is missing;
// the data folder's files only when it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/Chain.h"
#include "libvorn/Model.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/exceptions/ParserError.h"

using namespace vorn;
namespace fs = boost::filesystem;

namespace {

const char* const PYTHON = "/usr/bin/python3";
const std::string ORACLE = std::string(TRACEFIT_SOURCE_DIR) + "/tests/libvorn/ca_trace_oracle.py";

struct TracePoint {
  std::string chain;
  std::string residue;
  double x, y, z;
};

// What one side says about a file: "TRACE" with points, "EMPTY", or
// "ERROR" with the reason of the refusal.
struct Verdict {
  std::string kind;
  std::string reason;
  std::vector<TracePoint> trace;
};

std::string runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.push_back("");
  return fields;
}

Verdict oracleVerdict(const std::string& path) {
  std::istringstream output(
      runCommand(std::string(PYTHON) + " '" + ORACLE + "' '" + path + "' 2>&1"));
  Verdict verdict;
  std::string line;
  std::getline(output, line);
  verdict.kind = line.substr(0, line.find(' '));
  if (verdict.kind == "ERROR") verdict.reason = line.substr(6);
  if (verdict.kind != "TRACE" && verdict.kind != "EMPTY" && verdict.kind != "ERROR") {
    verdict.kind = "ORACLE FAILED";
    verdict.reason = line + output.str();
  }
  while (std::getline(output, line)) {
    std::vector<std::string> fields = splitTabs(line);
    if (fields.size() != 5) continue;
    verdict.trace.push_back(
        {fields[0], fields[1], std::stod(fields[2]), std::stod(fields[3]), std::stod(fields[4])});
  }
  return verdict;
}

// The trace as the run driver takes it: read with the default selector,
// select the C-alpha atoms, copy the default model.
Verdict readerVerdict(const std::string& path) {
  Verdict verdict;
  std::unique_ptr<ProteinStructure> structure;
  try {
    structure = BrookhavenPDBParser().getStructure(path);
  } catch (const ParserError& error) {
    verdict.kind = "ERROR";
    verdict.reason = error.what();
    return verdict;
  }
  if (structure->getNumberOfModels() == 0) {
    verdict.kind = "EMPTY";
    return verdict;
  }
  verdict.kind = "TRACE";
  structure->select(CASelector());
  const Model model = structure->getDefaultModel();
  for (const Chain& chain : model) {
    for (const Residue& residue : chain) {
      for (const Atom& atom : residue) {
        const auto xyz = atom.getAtomicCoordinate<double>();
        verdict.trace.push_back(
            {chain.getIdentifier(), residue.getIdentifier(), xyz[0], xyz[1], xyz[2]});
      }
    }
  }
  return verdict;
}

void expectSameTrace(const std::vector<TracePoint>& reader, const std::vector<TracePoint>& oracle) {
  ASSERT_EQ(reader.size(), oracle.size());
  for (size_t k = 0; k < reader.size(); k++) {
    const TracePoint& r = reader[k];
    const TracePoint& o = oracle[k];
    const std::string where = "point " + std::to_string(k) + " (" + o.chain + " " + o.residue + ")";
    ASSERT_EQ(r.chain, o.chain) << where;
    ASSERT_EQ(r.residue, o.residue) << where;
    // The files give three decimals; the two parsers may round the last
    // bit of the binary value differently.
    EXPECT_NEAR(r.x, o.x, 1e-9) << where;
    EXPECT_NEAR(r.y, o.y, 1e-9) << where;
    EXPECT_NEAR(r.z, o.z, 1e-9) << where;
  }
}

std::vector<std::string> structureFiles(const fs::path& folder) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (fs::is_regular_file(entry.path()) && entry.path().extension() != ".md") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The PDB files, plain or compressed, of the fixture folders: every
// checkout holds them.
std::vector<std::string> fixtureFiles() {
  const fs::path fixtures = fs::path(TRACEFIT_SOURCE_DIR) / "tests" / "fixtures";
  std::vector<std::string> files;
  for (const char* folder : {"reader", "results", "split", "plddt"}) {
    for (const std::string& path : structureFiles(fixtures / folder)) {
      if (fs::path(path).filename().string().find(".pdb") != std::string::npos) {
        files.push_back(path);
      }
    }
  }
  return files;
}

bool haveGemmi() {
  const std::string probe = std::string(PYTHON) + " -c 'import gemmi' >/dev/null 2>&1";
  return fs::exists(PYTHON) && std::system(probe.c_str()) == 0;
}

void expectReaderAgreesWithOracle(const std::vector<std::string>& files) {
  size_t traced = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const Verdict oracle = oracleVerdict(path);
    const Verdict reader = readerVerdict(path);
    ASSERT_EQ(reader.kind, oracle.kind)
        << "reader: " << reader.reason << "\noracle: " << oracle.reason;
    if (oracle.kind == "ERROR") {
      // The reader's text is the reason, then ": " and the offender.
      EXPECT_EQ(reader.reason.substr(0, oracle.reason.size() + 2), oracle.reason + ": ");
    }
    expectSameTrace(reader.trace, oracle.trace);
    if (!reader.trace.empty()) traced++;
  }
  EXPECT_GT(traced, 0u);
}

}  // namespace

// The oracle needs gemmi.
class ReaderOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveGemmi()) {
      GTEST_SKIP() << "gemmi for " << PYTHON << " is not installed (Debian: python3-gemmi)";
    }
  }
};

TEST_F(ReaderOracleTest, TraceOfEveryFixtureMatchesGemmiUnderTheReadersRules) {
  expectReaderAgreesWithOracle(fixtureFiles());
}

TEST_F(ReaderOracleTest, TraceOfEveryDataFileMatchesGemmiUnderTheReadersRules) {
  const fs::path data(TRACEFIT_DATA_DIR);
  if (!fs::is_directory(data)) GTEST_SKIP() << "no data folder at " << data;
  expectReaderAgreesWithOracle(structureFiles(data));
}
