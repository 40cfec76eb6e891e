#include <gtest/gtest.h>

#include <sstream>

#include "segmentation/CodeLengthMatrix.h"

namespace {

TEST(ShortestSegmentation, TiesAndCuts) {
  // N = 2: one stretch.
  CodeLengthMatrix two(2, 30);
  two.set(0, 1, 7.5);
  EXPECT_EQ(two.shortestSegmentation(), SegmentationResult(7.5, {0, 1}));

  // Five residues whose cheapest cut is at residue 2.
  CodeLengthMatrix five(5, 30);
  for (int i = 0; i < 5; i++)
    for (int j = i + 1; j < 5; j++) five.set(i, j, 10.0 * (j - i));
  five.set(0, 2, 3);
  five.set(2, 4, 4);
  EXPECT_EQ(five.shortestSegmentation(), SegmentationResult(7, {0, 2, 4}));

  // Cutting costs exactly as much as not cutting: the single stretch stays.
  CodeLengthMatrix tie(3, 30);
  tie.set(0, 1, 2);
  tie.set(1, 2, 3);
  tie.set(0, 2, 5);
  EXPECT_EQ(tie.shortestSegmentation(), SegmentationResult(5, {0, 2}));

  // Two equal cuts: the earlier one wins.
  CodeLengthMatrix earliest(4, 30);
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++) earliest.set(i, j, 100);
  earliest.set(0, 1, 1);
  earliest.set(1, 3, 1);
  earliest.set(0, 2, 1);
  earliest.set(2, 3, 1);
  EXPECT_EQ(earliest.shortestSegmentation(), SegmentationResult(2, {0, 1, 3}));
}

TEST(ShortestSegmentation, NeverChoosesAStretchThatWasNotFitted) {
  // A long trace whose fitted total passes the length shown for unfitted
  // stretches still gets a segmentation of fitted stretches.
  const int n = 200;
  CodeLengthMatrix matrix(n, 30);
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j <= matrix.lastEnd(i); j++) matrix.set(i, j, 20000.0 * (j - i));
  matrix.setUnpriced(0, 1);
  matrix.set(0, 2, 40000);
  SegmentationResult result = matrix.shortestSegmentation();
  EXPECT_GT(result.first, CodeLengthMatrix::UNFITTED_LENGTH);
  for (size_t k = 1; k < result.second.size(); k++) {
    EXPECT_TRUE(matrix.isFitted(result.second[k - 1], result.second[k]));
  }
  EXPECT_EQ(matrix.get(0, 1), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_EQ(matrix.get(0, 30), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_EQ(matrix.get(5, 5), 0);
  EXPECT_EQ(matrix.get(7, 3), 0);
}

TEST(CodeLengthMatrixTable, WritesEveryEntryInFieldsOfNine) {
  CodeLengthMatrix matrix(3, 2);
  matrix.set(0, 1, 12.34567);
  matrix.set(1, 2, 3);
  std::ostringstream out;
  matrix.writeTable(out);
  EXPECT_EQ(out.str(),
            "    0.000   12.3461000000.000\n"
            "    0.000    0.000    3.000\n"
            "    0.000    0.000    0.000\n");
}

}  // namespace
