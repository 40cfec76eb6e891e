/*
 * Pins down the arithmetic of Vector and Matrix: the results, the types and texts of the
 * exceptions, and the limits at which a length or a pivot counts as zero. Vectors are compared
 * element by element through one helper, which also serves matrices, a row at a time; another
 * helper runs a call that must throw and compares the text. Inverse and determinant are checked on
 * small matrices worked out by hand, at the edge of the pivot limit, and on random matrices
 * against an identity or a formula. Each test builds its own values, so the order of the tests
 * does not matter, and the random generators have fixed seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "libvorn/Matrix.h"
#include "libvorn/Vector.h"

using vorn::Matrix;
using vorn::Vector;

namespace {

// Runs the call and checks that it throws exactly type E with the text.
template <typename E>
void expectThrowWithMessage(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    FAIL() << "nothing thrown, expected \"" << message << "\"";
  } catch (const E& error) {
    EXPECT_EQ(message, error.what());
  } catch (...) {
    // Catching everything else here keeps a wrong type from escaping, so the failure names the
    // text that was expected.
    FAIL() << "wrong exception type for \"" << message << "\"";
  }
}

// Exposes the pivot helpers to the tests.
class ExposedMatrix : public Matrix<double> {
 public:
  using Matrix<double>::Matrix;
  using Matrix<double>::getColumnElements;
  using Matrix<double>::getPivotRow;
};

void expectElements(const std::vector<double>& expected, const Vector<double>& actual) {
  // A size mismatch returns at once, so the loop cannot read past the shorter vector. It ends only
  // this helper, not the calling test. The comparison below allows the few last-place units of
  // EXPECT_DOUBLE_EQ.
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); i++) EXPECT_DOUBLE_EQ(expected[i], actual[i]) << i;
}

}  // namespace

TEST(VectorTest, ArithmeticAndDotProduct) {
  Vector<double> a{1, 2, 3};
  Vector<double> b{4, -5, 6};
  // 1 * 4 - 2 * 5 + 3 * 6 = 12.
  EXPECT_EQ(12.0, a * b);
  expectElements({5, -3, 9}, a + b);
  expectElements({-3, 7, -3}, a - b);
  expectElements({2, 4, 6}, a * 2.0);
  expectElements({0.5, 1, 1.5}, a / 2.0);
  expectElements({3, 4}, Vector<double>(std::vector<double>{3, 4}));
  // In parentheses a number is a size and gives zeros; in braces, as above, the numbers are the
  // elements.
  expectElements({0, 0, 0}, Vector<double>(3));
}

TEST(VectorTest, CompoundAssignmentFillsAnEmptyVector) {
  Vector<double> sum;
  sum += Vector<double>{1, 2};
  expectElements({1, 2}, sum);
  Vector<double> difference;
  // An empty vector takes on the size of the operand and counts as zeros, so subtracting gives -1
  // and -2. Once it has a size, the operation works element by element.
  difference -= Vector<double>{1, 2};
  expectElements({-1, -2}, difference);
  sum -= Vector<double>{0.5, 0.5};
  expectElements({0.5, 1.5}, sum);
}

TEST(VectorTest, ResizeTruncatesOrPads) {
  Vector<double> v{1, 2, 3};
  v.resize(2);
  expectElements({1, 2}, v);
  // The 3 cut off by the shorter size must not come back: growing again pads with zero. A fill
  // value, as in the next call, reaches only the new places.
  v.resize(4);
  expectElements({1, 2, 0, 0}, v);
  v.resize(5, 7);
  expectElements({1, 2, 0, 0, 7}, v);
}

TEST(VectorTest, SizeMismatchesThrow) {
  Vector<double> two{1, 2};
  Vector<double> three{1, 2, 3};
  expectThrowWithMessage<std::length_error>([&] { two* three; }, "Vector sizes don't match!");
  expectThrowWithMessage<std::length_error>([&] { two + three; }, "dimensions mismatch!");
  expectThrowWithMessage<std::length_error>([&] { two - three; }, "dimensions mismatch!");
}

TEST(VectorTest, LengthAccumulatesInDoubleForFloat) {
  // 3e20 squared overflows float but not the double accumulator.
  Vector<float> big{3e20f, 4e20f};
  // The squares add up to 9e40 + 16e40 = 25e40, whose root is 5e20. The relative tolerance leaves
  // room for the rounding of the two float inputs.
  EXPECT_NEAR(5e20, big.l2Norm(), 5e20 * 1e-6);
  EXPECT_EQ(0.0, Vector<double>().l2Norm());
}

TEST(VectorTest, Normalize) {
  Vector<double> v{3, 4};
  v.normalize();
  expectElements({0.6, 0.8}, v);

  Vector<double> zero{0, 0, 0};
  expectThrowWithMessage<std::length_error>([&] { zero.normalize(); },
                                            "Normalizing a vector of zero length!");
  // A refused vector keeps its elements; dividing before the length test would spoil them.
  expectElements({0, 0, 0}, zero);
  // At 2^-52 the length still counts as zero; just above it does not.
  Vector<double> tiny{2.220446049250313e-16, 0};
  expectThrowWithMessage<std::length_error>([&] { tiny.normalize(); },
                                            "Normalizing a vector of zero length!");
  // This is 2^-51, twice the length refused above.
  Vector<double> small{4.440892098500626e-16, 0};
  small.normalize();
  expectElements({1, 0}, small);

  Vector<double> empty;
  expectThrowWithMessage<std::length_error>([&] { empty.normalize(); },
                                            "Cannot normalize a zero vector!");
  // The copying form skips the test for a zero length but not the one for an empty vector.
  expectThrowWithMessage<std::length_error>([&] { empty.normalize_copy(); },
                                            "Cannot normalize a zero vector!");
}

TEST(VectorTest, NormalizeCopyLeavesTheOriginalAndSkipsTheLengthTest) {
  Vector<double> v{0, 3, 4};
  expectElements({0, 0.6, 0.8}, v.normalize_copy());
  expectElements({0, 3, 4}, v);
  // With no length test, the division by zero goes through, and the elements come out as values
  // that are not finite instead of an exception.
  Vector<double> zero = Vector<double>{0, 0, 0}.normalize_copy();
  for (double element : zero) EXPECT_FALSE(std::isfinite(element));
}

TEST(VectorTest, AngleBetween) {
  const double pi = std::acos(-1.0);
  // The extra parentheses keep the macro from taking the commas between the braces as separators
  // of its own arguments.
  EXPECT_DOUBLE_EQ(pi, (Vector<double>::angleBetween({1, 0, 0}, {-1, 0, 0})));
  EXPECT_DOUBLE_EQ(pi / 2, (Vector<double>::angleBetween({1, 0, 0}, {0, 3, 0})));
  // A vector of zero length has no direction: the cosine is 0 / 0 and the result is NaN, without
  // an exception.
  EXPECT_TRUE(std::isnan(Vector<double>::angleBetween({0, 0, 0}, {1, 0, 0})));
}

TEST(VectorTest, AngleBetweenForgivesOneEpsilonOfOvershoot) {
  // Search a few equal vectors whose computed cosine rounds above 1.
  std::mt19937 random(7);
  // The standard fixes the generator's numbers but not how this distribution uses them, so the
  // vectors may differ between libraries. That is why the test searches for fitting ones and ends
  // by checking that it found some.
  std::uniform_real_distribution<double> coordinate(-10, 10);
  int overshoots = 0;
  for (int trial = 0; trial < 2000 && overshoots < 3; trial++) {
    Vector<double> a{coordinate(random), coordinate(random), coordinate(random)};
    double c = (a * a) / (a.l2Norm() * a.l2Norm());
    if (c <= 1) continue;
    overshoots++;
    // The next double above 1 is 1 + 2^-52, so taking 2^-52 away must bring the cosine back to 1
    // or less. Left as it is, acos would give NaN for it.
    ASSERT_LE(c - 2.220446049250313e-16, 1.0);
    EXPECT_EQ(0.0, Vector<double>::angleBetween(a, a));
    // The opposite vector turns the overshoot into a cosine below -1, which tests the other end of
    // the range.
    Vector<double> minus = a * -1.0;
    EXPECT_DOUBLE_EQ(std::acos(-1.0), Vector<double>::angleBetween(a, minus));
  }
  EXPECT_GT(overshoots, 0) << "no overshooting cosine found; the test proves nothing";
}

TEST(VectorTest, CrossProduct) {
  // Two-dimensional operands are taken to have z = 0, and the result has three elements.
  expectElements({0, 0, 1}, Vector<double>::crossProduct({1, 0}, {0, 1}));
  // 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3.
  expectElements({-3, 6, -3}, Vector<double>::crossProduct({1, 2, 3}, {4, 5, 6}));
  // Order matters: the reverse product points the other way.
  expectElements({3, -6, 3}, Vector<double>::crossProduct({4, 5, 6}, {1, 2, 3}));
  Vector<double> a{1, 0};
  Vector<double>::crossProduct(a, {0, 1});
  // The operand itself must not grow to three elements when it is padded.
  EXPECT_EQ(2u, a.size());
  expectThrowWithMessage<std::invalid_argument>(
      [] {
        Vector<double>::crossProduct({1, 2, 3, 4}, {1, 2, 3, 4});
      },
      "3 dimensions are required");
  // Unequal sizes are refused even when both are allowed on their own: the shorter operand is not
  // padded to match the longer.
  expectThrowWithMessage<std::length_error>(
      [] {
        Vector<double>::crossProduct({1, 2}, {1, 2, 3});
      },
      "dimensions mismatch!");
}

TEST(MatrixTest, Products) {
  Matrix<double> a{{1, 2, 3}, {4, 5, 6}};
  Matrix<double> b{{1, 0}, {0, 1}, {2, -1}};
  Matrix<double> ab = a * b;
  ASSERT_EQ(2u, ab.rows());
  ASSERT_EQ(2u, ab.columns());
  // Row 0 of a with column 0 of b gives 1 * 1 + 2 * 0 + 3 * 2 = 7, and with column 1 it gives 2 -
  // 3 = -1.
  expectElements({7, -1}, ab[0]);
  expectElements({16, -1}, ab[1]);
  expectElements({14, 32}, a * Vector<double>{1, 2, 3});

  expectThrowWithMessage<std::length_error>([&] { a* a; }, "dimensions mismatch!");
  expectThrowWithMessage<std::length_error>(
      [] {
        Matrix<double>::identity(3) * Vector<double>{1, 2, 3, 4};
      },
      "dimensions mismatch!");
}

TEST(MatrixTest, ShapeAndIdentity) {
  Matrix<double> m(2, 3);
  EXPECT_EQ(2u, m.rows());
  EXPECT_EQ(3u, m.columns());
  EXPECT_EQ(std::make_pair(size_t(2), size_t(3)), m.dimensions());
  expectElements({0, 0, 0}, m[1]);
  Matrix<double> i = Matrix<double>::identity(3);
  expectElements({1, 0, 0}, i[0]);
  expectElements({0, 1, 0}, i[1]);
  expectElements({0, 0, 1}, i[2]);
  i.swapRows(0, 2);
  expectElements({0, 0, 1}, i[0]);
  expectElements({1, 0, 0}, i[2]);
}

TEST(MatrixTest, ChangeDimensionsKeepsElementsInPlace) {
  Matrix<double> m{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  Matrix<double> square = m;
  square.changeDimensions(4, 4);
  ASSERT_EQ(4u, square.rows());
  ASSERT_EQ(4u, square.columns());
  expectElements({1, 2, 3, 0}, square[0]);
  expectElements({7, 8, 9, 0}, square[2]);
  // The added row is all zeros; growing does not put a 1 on the diagonal.
  expectElements({0, 0, 0, 0}, square[3]);

  Matrix<double> tall = m;
  tall.changeDimensions(4, 3);
  ASSERT_EQ(4u, tall.rows());
  expectElements({0, 0, 0}, tall[3]);

  Matrix<double> small = m;
  small.changeDimensions(2, 2);
  ASSERT_EQ(2u, small.rows());
  ASSERT_EQ(2u, small.columns());
  expectElements({4, 5}, small[1]);
}

TEST(MatrixTest, PivotRowKeepsTheEarliestOfEqualMagnitudes) {
  ExposedMatrix m(1);
  EXPECT_EQ(1, m.getPivotRow({2, -2, 1}, 1));
  EXPECT_EQ(3, m.getPivotRow({1, -2, 3}, 1));
  EXPECT_EQ(0, m.getPivotRow({0, 0}, 0));
}

TEST(MatrixTest, ColumnElementsAndTheirRangeChecks) {
  ExposedMatrix m(std::vector<std::vector<double>>{{1, 2}, {3, 4}, {5, 6}});
  // The arguments are the column, the first row and the last row, which is included: rows 1 and 2
  // of column 1 hold 4 and 6.
  expectElements({4, 6}, m.getColumnElements(1, 1, 2));
  expectThrowWithMessage<std::invalid_argument>([&] { m.getColumnElements(2, 0, 1); },
                                                "column index out of range!");
  expectThrowWithMessage<std::invalid_argument>([&] { m.getColumnElements(0, 0, 3); },
                                                "row index out of range!");
  // The column is tested first.
  expectThrowWithMessage<std::invalid_argument>([&] { m.getColumnElements(5, 0, 5); },
                                                "column index out of range!");
}

TEST(MatrixTest, InverseOfAPermutationNeedsARowExchange) {
  Matrix<double> swap{{0, 1}, {1, 0}};
  Matrix<double> inverse = swap.inverse();
  expectElements({0, 1}, inverse[0]);
  expectElements({1, 0}, inverse[1]);
  expectElements({0, 1}, swap[0]);
}

TEST(MatrixTest, InverseOfAGeneralMatrix) {
  // Column 0 pivots on its last row, so rows are exchanged on the way.
  Matrix<double> m{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}};
  // The determinant is -24 + 40 - 15 = 1, so the inverse has whole numbers. The elimination
  // divides on its way there, hence the small tolerance.
  Matrix<double> inverse = m.inverse();
  const double expected[3][3] = {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}};
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) EXPECT_NEAR(expected[i][j], inverse[i][j], 1e-13);
  }
  expectElements({1, 2, 3}, m[0]);
}

TEST(MatrixTest, InverseRefusals) {
  expectThrowWithMessage<std::domain_error>(
      [] {
        Matrix<double>{{1, 0}, {2, 0}}.inverse();
      },
      "This is a singular matrix");
  expectThrowWithMessage<std::domain_error>(
      [] {
        Matrix<double>{{1, 2}, {2, 4}}.inverse();
      },
      "This is a singular matrix");
  expectThrowWithMessage<std::invalid_argument>([] { Matrix<double>().inverse(); },
                                                "Null matrix supplied!");
  expectThrowWithMessage<std::invalid_argument>([] { Matrix<double>(2, 3).inverse(); },
                                                "Not a square matrix!");
  // Having no rows is not enough for the null matrix text: with three columns the shape test
  // answers instead.
  expectThrowWithMessage<std::invalid_argument>([] { Matrix<double>(0, 3).inverse(); },
                                                "Not a square matrix!");
}

TEST(MatrixTest, Determinant) {
  struct Case {
    Matrix<double> matrix;
    double expected;
  };
  // The matrix with 2, 3 and 4 on its other diagonal becomes diagonal by one row exchange, which
  // turns 24 into -24. The empty matrix gives 0 here, although its inverse throws.
  const std::vector<Case> cases = {
      {Matrix<double>(), 0},
      {Matrix<double>{{0, 1}, {1, 0}}, -1},
      {Matrix<double>{{1, 2}, {2, 4}}, 0},
      {Matrix<double>{{1, 0}, {2, 0}}, 0},
      {Matrix<double>{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}, 1},
      {Matrix<double>{{0, 0, 2}, {0, 3, 0}, {4, 0, 0}}, -24},
      {Matrix<double>::identity(4), 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.expected, c.matrix.determinant(), 1e-12);
  // A vanishing pivot ends the elimination with exactly zero.
  EXPECT_EQ(0.0, (Matrix<double>{{1, 2}, {2, 4}}.determinant()));
  EXPECT_EQ(0.0, (Matrix<double>{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}.determinant()));
  expectThrowWithMessage<std::invalid_argument>([] { Matrix<double>(2, 3).determinant(); },
                                                "Not a square matrix!");
}

TEST(MatrixTest, PivotThresholdIsTwoToTheMinus63) {
  // The first element is 2^-63, and a pivot of exactly that size still counts as zero. The 2.2e-19
  // used below is a little over twice as large and is accepted.
  Matrix<double> tiny{{1.0842021724855044e-19, 0}, {0, 1}};
  EXPECT_EQ(0.0, tiny.determinant());
  expectThrowWithMessage<std::domain_error>([&] { tiny.inverse(); }, "This is a singular matrix");
  Matrix<double> small{{2.2e-19, 0}, {0, 1}};
  EXPECT_DOUBLE_EQ(2.2e-19, small.determinant());
  EXPECT_DOUBLE_EQ(1 / 2.2e-19, small.inverse()[0][0]);
}

TEST(MatrixTest, InverseTimesMatrixIsTheIdentity) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> element(-1, 1);
  for (int n : {3, 4}) {
    for (int trial = 0; trial < 200; trial++) {
      // Diagonally dominant, hence well conditioned.
      Matrix<double> m(n);
      for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) m[i][j] = element(random);
        // The elements beside the diagonal are at most 1 in size, so for n = 3 they add up to 2 at
        // most, while the diagonal has at least 3 - 1 = 2. The random sign lets negative pivots
        // occur too.
        m[i][i] += (element(random) < 0 ? -1 : 1) * n;
      }
      Matrix<double> product = m.inverse() * m;
      for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) ASSERT_NEAR(i == j ? 1 : 0, product[i][j], 1e-12);
      }
      Matrix<double> other = m * m.inverse();
      for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) ASSERT_NEAR(i == j ? 1 : 0, other[i][j], 1e-12);
      }
    }
  }
}

TEST(MatrixTest, DeterminantSignFollowsRowExchanges) {
  std::mt19937 random(99);
  std::uniform_real_distribution<double> element(-1, 1);
  for (int trial = 0; trial < 100; trial++) {
    Matrix<double> m(3);
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++) m[i][j] = element(random);
    }
    // Expanding along the first row needs no row exchange, so a sign lost during the elimination
    // would show up as a difference.
    double expected = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    ASSERT_NEAR(expected, m.determinant(), 1e-12);
  }
}

TEST(MatrixTest, LongDoubleAndFloatMatricesMultiplyVectors) {
  Matrix<long double> l = Matrix<long double>::identity(3);
  l[0][2] = 2;
  Vector<long double> x = l * Vector<long double>{1, 2, 3};
  // 1 * 1 + 0 * 2 + 2 * 3 = 7.
  EXPECT_EQ(7.0L, x[0]);
  Matrix<float> f = Matrix<float>::identity(2);
  EXPECT_EQ(3.0f, (f * Vector<float>{3, 4})[0]);
}
