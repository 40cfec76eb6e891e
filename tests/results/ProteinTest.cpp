#include <gtest/gtest.h>

#include "TestStructures.h"
#include "results/Protein.h"

using namespace testing_structures;

TEST(Protein, TraceIsTheSelectedCAlphaAtomsInTreeOrder) {
  // The third residue has no C-alpha atom: it gives no point.
  auto structure = buildStructure(
      chainRun("A", 1, 2) + std::vector<ResidueSpec>{{"A", "3", false}} + chainRun("B", 1, 2));
  Protein protein(structure.get());
  std::vector<vorn::Point<double>> trace = protein.getCoordinatesPoints();
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[1], vorn::Point<double>(3, 1, 0));
  EXPECT_EQ(trace[2], vorn::Point<double>(9, 1, 0));
  EXPECT_EQ(protein.getCoordinates()[3], (std::array<double, 3>{12, 0, 0}));
}

TEST(Protein, MapToActualSegmentsNamesTheBoundaryAtoms) {
  auto structure = buildStructure(chainRun("A", -2, 1) + std::vector<ResidueSpec>{{"B", "52A"}});
  Protein protein(structure.get());
  std::vector<Identifier> ids = protein.mapToActualSegments({0, 2, 4});
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0].getAtomID(), "CA");
  EXPECT_EQ(ids[0].getResidueID(), "-2");
  EXPECT_EQ(ids[1].getResidueID(), "0");
  EXPECT_EQ(ids[2].getResidueID(), "52A");
  EXPECT_EQ(ids[2].getChainID(), "B");
}

TEST(Protein, GetEndPointsFindsResiduesOfTheChain) {
  auto structure = buildStructure(chainRun("A", 1, 5) + chainRun("B", 1, 3) +
                                  std::vector<ResidueSpec>{{"B", "4A"}, {"B", "5"}});
  Protein protein(structure.get());
  struct Case {
    std::vector<std::string> fields;
    std::pair<int, int> expected;
  };
  std::vector<Case> cases = {
      {{"A", "2", "4"}, {1, 3}},
      {{"B", "1", "3"}, {5, 7}},
      // The last residue is never met: the walk runs to the end of the atoms.
      {{"A", "2", "9"}, {1, 10}},
      // "4A" is not a plain number and never matches; 5 still does.
      {{"B", "4", "5"}, {-1, 9}},
      {{"C", "1", "2"}, {-1, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(protein.getEndPoints(c.fields), c.expected) << c.fields[0] << c.fields[1];
  }
}
