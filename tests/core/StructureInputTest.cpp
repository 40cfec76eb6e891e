// What the driver hands the run from the reader: under either residue rule
// the residues only the polymer rule takes, for the model and chains fitted,
// and the trace those residues join under the polymer rule.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/StructureInput.h"
#include "helpers/RunTool.h"
#include "libvorn/ProteinStructure.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"

namespace {

std::vector<std::string> labelsOf(const InputFacts& found) {
  std::vector<std::string> labels;
  for (const vorn::ResidueLabel& label : found.polymerOnlyResidues) {
    labels.push_back(label.model + " " + label.chain + " " + label.number + " " + label.name);
  }
  return labels;
}

size_t traceLength(const Parameters& parameters, InputFacts& found) {
  std::ostream silent(nullptr);
  return readFittedStructure(parameters, found, silent)->getNumberOfAtoms();
}

}  // namespace

TEST(ReadFittedStructure, NamesThePolymerOnlyResiduesOfWhatIsFitted) {
  for (const std::string name : {"modified.pdb", "modified.cif"}) {
    Parameters parameters;
    InputFacts found;
    parameters.pdbFile = testing_support::sourcePath("tests/fixtures/reader/" + name).string();
    EXPECT_EQ(traceLength(parameters, found), 5u) << name;
    // A PDB file without MODEL records holds model 1, as its mmCIF twin.
    EXPECT_EQ(labelsOf(found), (std::vector<std::string>{"1 A 3 BP5", "1 A 4 SEP", "1 B 1 DAL",
                                                         "1 C 1 DAL", "1 C 2 DLE", "1 C 3 DAL"}))
        << name;

    parameters.chains = {"B"};
    EXPECT_EQ(traceLength(parameters, found), 2u) << name;
    EXPECT_EQ(labelsOf(found), (std::vector<std::string>{"1 B 1 DAL"})) << name;

    parameters.residueRule = vorn::ResidueRule::POLYMER;
    EXPECT_EQ(traceLength(parameters, found), 3u) << name;
    EXPECT_EQ(labelsOf(found), (std::vector<std::string>{"1 B 1 DAL"})) << name;
  }
}
