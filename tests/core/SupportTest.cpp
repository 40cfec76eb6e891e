/*
 * Pins the exact numbers that the shared numeric, statistics, sorting, naming and dump helpers
 * return, above all at their edges: empty lists, NaN, values close to zero and paths with extra
 * dots. Most tests feed literals straight to one helper and share nothing. The file-writing tests
 * instead get a scratch directory from a fixture, write into it and read the text back. Where a
 * comparison is exact rather than within a tolerance, a change in the order of the arithmetic can
 * be enough to fail it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "results/FileOutput.h"
#include "support/IndexSort.h"
#include "support/Numeric.h"
#include "support/RunTool.h"
#include "support/Statistics.h"
#include "support/StructureName.h"

namespace {

// The squares about the mean of 1, 2, 3 sum to 2. Without a given mean the divisor is n - 1, so 2
// / 2 = 1; with the mean passed in it is n, so 2 / 3. Equal values would give zero and are raised
// to the floor, but standardDeviation returns a plain 0.
TEST(Variance, DivisorsAndFloor) {
  std::vector<double> oneTwoThree = {1, 2, 3};
  EXPECT_DOUBLE_EQ(estimateMean(oneTwoThree), 2.0);
  EXPECT_EQ(estimateVariance(oneTwoThree), 1.0);
  EXPECT_EQ(estimateVariance(oneTwoThree, 2.0), 0.6666666666666666);
  EXPECT_EQ(VARIANCE_FLOOR, 9.000000000000002e-06);
  EXPECT_EQ(estimateVariance(std::vector<double>{4.5, 4.5, 4.5}), VARIANCE_FLOOR);
  EXPECT_EQ(estimateVariance(std::vector<double>{4.5, 4.5}, 4.5), VARIANCE_FLOOR);
  EXPECT_EQ(standardDeviation(std::vector<double>{4.5, 4.5}, 4.5), 0.0);
}

// An empty list still has a variance, the floor, while a single value gives 0 / 0 under the n - 1
// divisor and an empty list does so under n. That NaN is not lifted to the floor, so callers must
// expect it.
TEST(Variance, DegenerateLists) {
  EXPECT_TRUE(std::isnan(estimateMean({})));
  EXPECT_EQ(estimateVariance(std::vector<double>{}), VARIANCE_FLOOR);
  EXPECT_TRUE(std::isnan(estimateVariance(std::vector<double>{7.0})));
  EXPECT_TRUE(std::isnan(estimateVariance(std::vector<double>{}, 0.0)));
}

// The threshold itself counts as zero. NaN comes out as -1, the same as a negative number.
TEST(Sign, DeadBandAroundZero) {
  struct Case {
    double x;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{1e-16, 0},
                                         {-2e-16, 0},
                                         {ZERO_THRESHOLD, 0},
                                         {3e-16, 1},
                                         {-3e-16, -1},
                                         {5.0, 1},
                                         {std::nan(""), -1}}) {
    EXPECT_EQ(sign(c.x), c.expected) << c.x;
  }
}

// The true root of 1e-17 is about 2e-6, so the dead band applies to the argument and not to the
// result.
TEST(CubeRoot, KeepsSignAndZeroesTheDeadBand) {
  EXPECT_NEAR(cubeRoot(-8.0), -2.0, 1e-15);
  EXPECT_NEAR(cubeRoot(27.0), 3.0, 1e-15);
  EXPECT_EQ(cubeRoot(1e-17), 0.0);
  EXPECT_EQ(cubeRoot(-1e-17), 0.0);
}

// By hand, 3 * 0.5 * 0.25 = 0.375 and 2 * 0.25 * 0.75 = 0.375. The end values need zero to the
// power zero to count as 1.
TEST(Bernstein, BasisValues) {
  EXPECT_DOUBLE_EQ(bernstein(3, 1, 0.5), 0.375);
  EXPECT_EQ(bernstein(3, 0, 0.0), 1.0);
  EXPECT_EQ(bernstein(3, 3, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(bernstein(2, 1, 0.25), 0.375);
  // The basis is a partition of unity.
  for (double t : {0.1, 0.37, 0.9}) {
    double sum = 0;
    for (int i = 0; i <= 3; i++) sum += bernstein(3, i, t);
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
}

TEST(Ordering, MaximumMinimumAndIndexCarryingSort) {
  EXPECT_EQ(absoluteMaximum(std::vector<double>{-5, 3, 4}), 5.0);
  EXPECT_EQ(absoluteMaximum(std::vector<long double>{2, -1}), 2.0L);
  EXPECT_EQ(minimum(std::vector<double>{3, -2, 7}), -2.0);
  EXPECT_EQ(minimum(std::vector<std::vector<double>>{{3, 4}, {9, -1}, {0}}), -1.0);

  std::vector<double> values = {3.0, 1.0, 2.0};
  EXPECT_EQ(sort(values), (std::vector<double>{1.0, 2.0, 3.0}));
  // Entry k is the position in the unsorted list of the k-th smallest value. The result 1, 2, 0
  // also shows that sort left its argument alone.
  EXPECT_EQ(sortedListIndex(values), (std::vector<int>{1, 2, 0}));
  std::vector<int> integers = {5, -1, 5, 0, 3};
  EXPECT_EQ(sort(integers), (std::vector<int>{-1, 0, 3, 5, 5}));
  std::vector<int> index = sortedListIndex(integers);
  // Compares values, not positions, because the two fives may come in either order.
  for (size_t k = 0; k < index.size(); k++) EXPECT_EQ(integers[index[k]], sort(integers)[k]);
}

// The name ends at the first dot of the whole path, which drops .pdb.gz in one cut. When that dot
// lies before the last slash, as in ./data or dir.old, the file name keeps its extensions.
TEST(ExtractName, FromEveryKindOfPath) {
  struct Case {
    std::string path, name;
  };
  for (const Case& c : std::vector<Case>{{"1abc.pdb", "1abc"},
                                         {"data/1abc.pdb", "1abc"},
                                         {"data/1abc.pdb.gz", "1abc"},
                                         {"data/1abc", "1abc"},
                                         {"./data/1abc.pdb", "1abc.pdb"},
                                         {"../1abc.ent.gz", "1abc.ent.gz"},
                                         {"dir.old/1abc.pdb", "1abc.pdb"},
                                         {"data/.pdb", ""},
                                         {"", ""}}) {
    EXPECT_EQ(extractName(c.path), c.name) << c.path;
  }
}

class Dumps : public ::testing::Test {
 protected:
  void SetUp() override { scratch = testing_support::makeScratchDirectory("dumps"); }
  void TearDown() override { std::filesystem::remove_all(scratch); }
  std::filesystem::path scratch;
};

TEST_F(Dumps, OneLinePerTripleInDefaultFormat) {
  auto path = (scratch / "dump").string();
  // Six significant digits, and a space after each number, the last included.
  writeToFile({{1, 2.5, -3}, {123456789.0, 0.0001, 1e-5}}, path.c_str());
  EXPECT_EQ(testing_support::readWholeFile(path), "1 2.5 -3 \n1.23457e+08 0.0001 1e-05 \n");
  // Writing an empty list replaces the earlier content instead of appending to it.
  writeToFile({}, path.c_str());
  EXPECT_EQ(testing_support::readWholeFile(path), "");
}

TEST_F(Dumps, MissingFolderIsReportedOnceAndSkipped) {
  auto path = (scratch / "missing" / "dump").string();
  ::testing::internal::CaptureStdout();
  writeToFile({{1, 2, 3}}, path.c_str());
  // The second write to the same path must stay silent, so the capture spans both calls.
  writeToFile({{1, 2, 3}}, path.c_str());
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "Warning: cannot write \"" + path + "\"\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
