#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "curves/Polynomial.h"
#include "helpers/ExpectRefusal.h"
#include "support/Numeric.h"

namespace {

using List = std::vector<double>;

Polynomial<double> polynomial(const List& coefficients) { return Polynomial<double>(coefficients); }

// The whole of the output, matched literally.
using testing_support::expectRefusal;

void expectList(const List& expected, const List& actual, double tolerance = 0) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); i++) {
    if (tolerance == 0) {
      EXPECT_DOUBLE_EQ(expected[i], actual[i]) << "entry " << i;
    } else {
      EXPECT_NEAR(expected[i], actual[i], tolerance) << "entry " << i;
    }
  }
}

List coefficientsOf(const Polynomial<double>& p) {
  List c;
  for (int i = 0; i <= p.getDegree(); i++) c.push_back(p.getCoefficients(i));
  return c;
}

std::string printed(const Polynomial<double>& p) {
  testing::internal::CaptureStdout();
  p.print();
  return testing::internal::GetCapturedStdout();
}

// The product of the factors (x - root) times a leading coefficient and the
// given quadratic factors without real roots.
List expand(double leading, const List& roots, const std::vector<List>& quadratics) {
  List c{leading};
  auto multiply = [&c](const List& factor) {
    List product(c.size() + factor.size() - 1, 0.0);
    for (size_t i = 0; i < c.size(); i++) {
      for (size_t j = 0; j < factor.size(); j++) product[i + j] += c[i] * factor[j];
    }
    c = product;
  };
  for (double root : roots) multiply({-root, 1});
  for (const List& q : quadratics) multiply(q);
  return c;
}

}  // namespace

TEST(PolynomialDeathTest, ConstructionRefusals) {
  EXPECT_THROW(polynomial({}), std::invalid_argument);
  expectRefusal(
      [] {
        polynomial({1, 2, 0});
      },
      "Error: coefficient of the highest order term is zero.\n");
  expectRefusal(
      [] {
        polynomial({1, 2, -2.220446049250313e-16});
      },
      "Error: coefficient of the highest order term is zero.\n");
}

TEST(PolynomialTest, ConstructionAcceptsConstantsAndSmallTops) {
  EXPECT_EQ(0, polynomial({0}).getDegree());
  EXPECT_EQ(2, polynomial({1, 2, 4.5e-16}).getDegree());
  EXPECT_EQ(-1, Polynomial<double>().getDegree());
  expectList({3, 1}, polynomial({3, 1}).getCoefficients());
}

TEST(PolynomialTest, DropNegligibleTop) {
  auto dropped = [](std::vector<double> c) {
    Polynomial<double>::NumberList list(c);
    Polynomial<double>::dropNegligibleTop(list);
    return list.toVector();
  };
  expectList({1, 2}, dropped({1, 2, 1e-17, -2.220446049250313e-16}));
  expectList({1, 0, 3}, dropped({1, 0, 3}));
  EXPECT_TRUE(dropped({0, 1e-20}).empty());
}

TEST(PolynomialTest, ValueAndDerivative) {
  EXPECT_DOUBLE_EQ(17, polynomial({1, 2, 3}).value(2));
  EXPECT_DOUBLE_EQ(1, polynomial({1, 2, 3}).value(0));
  EXPECT_DOUBLE_EQ(-13.125, polynomial({-6, 11, -6, 1}).value(-0.5));
  EXPECT_DOUBLE_EQ(0, Polynomial<double>().value(3));
  expectList({2, 6, 12}, coefficientsOf(polynomial({1, 2, 3, 4}).derivative()));
  Polynomial<double> constant = polynomial({5}).derivative();
  EXPECT_EQ(0, constant.getDegree());
  EXPECT_EQ(0, constant.getCoefficients(0));
}

TEST(PolynomialTest, NormalizeScalesTheWorkingCoefficientsOnly) {
  Polynomial<double> p = polynomial({2, -8, 4});
  p.normalize();
  expectList({0.25, -1, 0.5}, coefficientsOf(p));
  expectList({2, -8, 4}, p.getCoefficients());
  EXPECT_EQ(
      "Degree of the polynomial: 2\n"
      "Original coefficients: [ 2 -8 4 ]\n"
      "Scaled coefficients: [ 0.25 -1 0.5 ]\n",
      printed(p));
}

TEST(PolynomialTest, Print) {
  EXPECT_EQ(
      "Degree of the polynomial: 1\n"
      "Original coefficients: [ 1 2 ]\n"
      "Scaled coefficients: [ 1 2 ]\n",
      printed(polynomial({1, 2})));
  EXPECT_EQ("Degree of the polynomial: -1\n", printed(Polynomial<double>()));
}

TEST(PolynomialTest, CauchyBound) {
  EXPECT_DOUBLE_EQ(12, polynomial({-6, 11, -6, 1}).getBoundOnRoots());
  // The top coefficient is the divisor, not a candidate for the maximum.
  EXPECT_DOUBLE_EQ(1.75, polynomial({3, 4}).getBoundOnRoots());
  EXPECT_DOUBLE_EQ(3, polynomial({-2, 0, 1}).getBoundOnRoots());
  EXPECT_DOUBLE_EQ(2.5, polynomial({1, -3, 2}).getBoundOnRoots());
}

TEST(PolynomialTest, SyntheticDivisions) {
  const List cubic{-6, 11, -6, 1};
  expectList({0, 6, -5, 1}, Polynomial<double>::division(cubic, 1));
  expectList({6, 3, -2, 1}, Polynomial<double>::division(cubic, 4));
  // By t^2 - 3t + 2: quotient t - 3, no remainder.
  expectList({0, 0, -3, 1}, Polynomial<double>::division(cubic, 3, -2));
  // x^3 + 1 by t^2 + t + 1: quotient t - 1, remainder 2.
  expectList({2, 0, -1, 1}, Polynomial<double>::division({1, 0, 0, 1}, -1, -1));

  Polynomial<double> p = polynomial(cubic);
  expectList({0, 3, -2.5, 0.5}, p.divide(2, -2));
  expectList({0, 0, -1.5, 0.5}, p.divide(2, -6, 4));
  expectList({0, 0, -3, 1}, p.divide(List{2, -3, 1}));
  expectList({2, 0, -1, 1}, polynomial({1, 0, 0, 1}).divide(List{1, 1, 1}));
}

TEST(PolynomialTest, LongDivisionUsesTheOriginalCoefficients) {
  Polynomial<double> cube = polynomial({1, 0, 0, 1});
  expectList({2, 0, -1, 1}, cube.divide(polynomial({1, 1, 1})));
  expectList({2, 1, 1, 1}, cube.divide(polynomial({-1, 1})));
  expectList({0.5, 0, 0, 0.5}, cube.divide(polynomial({2})));
  // x^5 - 5x^3 + 4x by x^2 - 1: quotient x^3 - 4x, no remainder.
  expectList({0, 0, 0, -4, 0, 1}, polynomial({0, 4, 0, -5, 0, 1}).divide(polynomial({-1, 0, 1})));
  // 2x^4 + 3x + 1 by x^2 + 1: quotient 2x^2 - 2, remainder 3x + 3.
  expectList({3, 3, -2, 0, 2}, polynomial({1, 3, 0, 0, 2}).divide(polynomial({1, 0, 1})));

  Polynomial<double> scaled = polynomial({2, 0, 0, 4});
  scaled.normalize();
  expectList({1, 0, 0, 2}, scaled.divide(polynomial({2})));
}

TEST(PolynomialTest, SturmSequence) {
  // x^3 - 3x + 2 = (x - 1)^2 (x + 2): P, P' = 3x^2 - 3, then -(rem) = 2x - 2,
  // and P' divides evenly by that.
  std::vector<Polynomial<double>> sequence = polynomial({2, -3, 0, 1}).sturmSequence();
  ASSERT_EQ(3u, sequence.size());
  expectList({2, -3, 0, 1}, coefficientsOf(sequence[0]));
  expectList({-3, 0, 3}, coefficientsOf(sequence[1]));
  expectList({-2, 2}, coefficientsOf(sequence[2]));

  // Ends on a constant.
  std::vector<Polynomial<double>> cubic = polynomial({-6, 11, -6, 1}).sturmSequence();
  ASSERT_EQ(4u, cubic.size());
  EXPECT_EQ(0, cubic.back().getDegree());
  EXPECT_GT(cubic.back().getCoefficients(0), 0);
}

TEST(PolynomialTest, CountDistinctRealRoots) {
  struct Case {
    List coefficients;
    int count;
  };
  const std::vector<Case> cases = {
      {{-6, 11, -6, 1}, 3},
      {{1, 0, 1}, 0},
      {{0, 0, 1}, 1},
      {{2, -3, 0, 1}, 2},
      {{0, 4, 0, -5, 0, 1}, 5},
      {{-1, 0, 0, 0, 1}, 2},
      {{1, 0, 0, 0, 1}, 0},
      {{1, 1}, 1},
      {{5}, 0},
      {{0, 1, 0, 1}, 1},
      {expand(-2, {-1.5, 0.25, 2}, {{1, 0, 1}}), 3},
      // Beyond the degrees whose sequences fit the stack buffers.
      {expand(1, {-3, -2, -1, 0.5, 1, 2, 3, 4}, {}), 8},
      {expand(-0.5, {-2, -1, 1, 2, 3, 4}, {{1, 0, 1}, {2, 1, 1}}), 6},
      {expand(1, {-1, 2, 5}, {{1, 1, 1}, {4, 0, 1}, {1, 0, 2}}), 3},
      {expand(3, {-0.5}, {{1, 1, 1}, {4, 0, 1}, {1, 0, 2}, {2, 0, 1}}), 1},
  };
  for (const Case& c : cases) {
    Polynomial<double> p = polynomial(c.coefficients);
    EXPECT_EQ(c.count, p.countDistinctRealRoots()) << ::testing::PrintToString(c.coefficients);
    // Scaling the working coefficients changes no sign of the sequence.
    p.normalize();
    EXPECT_EQ(c.count, p.countDistinctRealRoots()) << ::testing::PrintToString(c.coefficients);
  }
}

TEST(PolynomialTest, BisectionKeepsTheFirstSignChange) {
  // x^2 - 2 on [-3, 3]: f(-3) > 0 > f(0), so only -sqrt(2) can be found.
  EXPECT_NEAR(-std::sqrt(2.0), polynomial({-2, 0, 1}).solveBisectionMethod(), 2e-7);
  // Roots -2, 1, 3: f(-7) < 0 < f(0) keeps [-7, 0].
  EXPECT_NEAR(-2, polynomial(expand(1, {-2, 1, 3}, {})).solveBisectionMethod(), 2e-7);
  // Roots -3, -1, 2: f(-7) and f(0) share a sign, so the upper half is kept.
  EXPECT_NEAR(2, polynomial(expand(1, {-3, -1, 2}, {})).solveBisectionMethod(), 2e-7);
  // The first midpoint 0 is a root.
  EXPECT_EQ(0, polynomial({0, 4, 0, -5, 0, 1}).solveBisectionMethod());
}

// The quintic bisection of the nearest-point search may run as code for
// wider vector instructions, chosen at run time; it must find the root of
// the generic bisection bit for bit, however many rounds it takes.
TEST(PolynomialTest, QuinticBisectionRootIsTheGenericOneBitForBit) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> coefficient(-50, 50);
  std::uniform_real_distribution<double> scale(-12, 12);
  for (int trial = 0; trial < 20000; trial++) {
    double c[6];
    for (double& value : c) value = coefficient(random) * std::pow(10.0, scale(random) / 4);
    if (std::fabs(c[5]) <= ZERO_THRESHOLD) continue;
    const double generic = polynomial(List(c, c + 6)).solveBisectionMethod();
    const double chosen = Polynomial<double>::quinticBisectionRoot(c);
    ASSERT_EQ(std::memcmp(&generic, &chosen, sizeof generic), 0)
        << "trial " << trial << ": " << generic << " against " << chosen;
  }
}

namespace {

// Bisection one step at a time, as the textbook states it: on [-bound,
// bound] with bound = 1 + max |c_i / c_n|, starting at 0, keeping the half
// whose lower end has the sign of the polynomial at -bound, until a value
// within 2^-52 of zero or a step shorter than the tolerance. The values are
// summed over accumulated powers, as the root finder sums them.
double bisectStepByStep(const List& c) {
  const int n = static_cast<int>(c.size()) - 1;
  auto value = [&](double x) {
    double sum = 0;
    double power = 1;
    for (int i = 0; i <= n; i++) {
      sum += power * c[i];
      power *= x;
    }
    return sum;
  };
  double largest = std::fabs(c[0]);
  for (int i = 1; i < n; i++) largest = std::max(largest, std::fabs(c[i]));
  const double bound = std::fabs(largest / c[n]) + 1;
  double lo = -bound;
  double hi = bound;
  if (std::fabs(value(lo)) < ZERO_THRESHOLD) return lo;
  if (std::fabs(value(hi)) < ZERO_THRESHOLD) return hi;
  const int signAtLo = sign(value(lo));
  double x = 0;
  while (true) {
    const double f = value(x);
    if (std::fabs(f) < ZERO_THRESHOLD) return x;
    if (sign(f) == signAtLo) {
      lo = x;
    } else {
      hi = x;
    }
    const double next = (lo + hi) * 0.5;
    if (std::fabs(next - x) < Polynomial<double>::STEP_TOLERANCE) return next;
    x = next;
  }
}

}  // namespace

// The root finder evaluates several steps ahead at once; it must land on
// the step-by-step root bit for bit, over coefficients of every scale and
// degrees on both sides of the quintic's compiled form.
TEST(PolynomialTest, BisectionIsTheStepByStepOneBitForBit) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coefficient(-50, 50);
  std::uniform_real_distribution<double> scale(-12, 12);
  for (int degree : {1, 3, 5, 7}) {
    for (int trial = 0; trial < 5000; trial++) {
      List c(degree + 1);
      for (double& value : c) value = coefficient(random) * std::pow(10.0, scale(random) / 4);
      if (std::fabs(c[degree]) <= ZERO_THRESHOLD) continue;
      const double expected = bisectStepByStep(c);
      const double found = polynomial(c).solveBisectionMethod();
      ASSERT_EQ(std::memcmp(&expected, &found, sizeof found), 0)
          << "degree " << degree << ", trial " << trial << ": " << expected << " against " << found;
    }
  }
  // Roots on the bisection's own midpoints (the bound is 2 for the cubics,
  // 6 for the quintic), where a value vanishes exactly at the start, in the
  // middle or at the end of a round of look-ahead.
  for (const List& c :
       {expand(1, {0.75}, {{1, 0, 1}}), expand(1, {-0.5}, {{1, 0, 1}}),
        expand(1, {0.375}, {{1, 0, 1}}), expand(1, {0.40625}, {{1, 0, 1}}),
        expand(1, {-0.984375}, {{1, 0, 1}}), expand(1, {0.75}, {{1, 0, 1}, {4, 0, 1}})}) {
    const double expected = bisectStepByStep(c);
    const double found = polynomial(c).solveBisectionMethod();
    EXPECT_EQ(std::memcmp(&expected, &found, sizeof found), 0)
        << ::testing::PrintToString(c) << ": " << expected << " against " << found;
    EXPECT_EQ(0, Polynomial<double>(c).value(found)) << ::testing::PrintToString(c);
  }
}

TEST(PolynomialTest, NewtonFindsARoot) {
  for (const List& c :
       {List{-2, 0, 1}, List{-6, 11, -6, 1}, expand(2, {-1, 0.5, 3}, {{1, 1, 1}})}) {
    Polynomial<double> p = polynomial(c);
    double x = p.solveNewtonMethod();
    EXPECT_NEAR(0, p.value(x), 1e-9) << ::testing::PrintToString(c);
  }
}

// How x^3 + 3x^2, with its root 0 recorded, prints itself.
const char* const CUBIC_WITH_RECORDED_ZERO =
    "Degree of the polynomial: 3\n"
    "Original coefficients: [ 0 0 3 1 ]\n"
    "Scaled coefficients: [ 0 0 3 1 ]\n"
    "0\n";

TEST(PolynomialTest, RemoveTrivialRoots) {
  Polynomial<double> p = polynomial({0, 0, 3, 1});
  Polynomial<double> reduced = p.removeTrivialRoots();
  expectList({3, 1}, coefficientsOf(reduced));
  // The root 0 is recorded once on the polynomial itself.
  EXPECT_EQ(CUBIC_WITH_RECORDED_ZERO, printed(p));
  EXPECT_EQ(
      "Degree of the polynomial: 1\n"
      "Original coefficients: [ 3 1 ]\n"
      "Scaled coefficients: [ 3 1 ]\n",
      printed(reduced));

  Polynomial<double> square = polynomial({0, 0, 5});
  expectList({0, 1}, coefficientsOf(square.removeTrivialRoots()));

  Polynomial<double> none = polynomial({1, 2});
  expectList({1, 2}, coefficientsOf(none.removeTrivialRoots()));
  EXPECT_EQ(std::string::npos, printed(none).find("]\n0"));
}

TEST(PolynomialTest, PreprocessNormalizesThenRemovesZeroRoots) {
  Polynomial<double> p = polynomial({0, 0, 4, -8});
  Polynomial<double> reduced = p.preprocess();
  expectList({0.5, -1}, coefficientsOf(reduced));
  EXPECT_EQ(
      "Degree of the polynomial: 3\n"
      "Original coefficients: [ 0 0 4 -8 ]\n"
      "Scaled coefficients: [ 0 0 0.5 -1 ]\n"
      "0\n",
      printed(p));
}

TEST(PolynomialTest, ClosedFormsRecordRootsInOrder) {
  struct Case {
    List coefficients;
    List roots;
  };
  const std::vector<Case> cases = {
      {{3, 2}, {-1.5}},
      {{2, -3, 1}, {1, 2}},
      {{2, 3, 1}, {-2, -1}},
      {{1, -2, 1}, {1}},
      {{1, 0, 1}, {}},
      {{-6, 11, -6, 1}, {1, 3, 2}},
      {{0, 1, 0, 1}, {0}},
      // (x - 1)^2 (x + 2): a zero discriminant records the simple root only.
      {{2, -3, 0, 1}, {-2}},
      {{-1, 0, 0, 0, 1}, {1, -1}},
      {{4, 0, -5, 0, 1}, {2, -2, 1, -1}},
      {{1, 0, 0, 0, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.coefficients));
    expectList(c.roots, polynomial(c.coefficients).solveLowerOrder(), 1e-12);
  }
}

TEST(PolynomialTest, SolveLowerOrderAccumulatesRoots) {
  Polynomial<double> p = polynomial({2, -3, 1});
  p.solveLowerOrder();
  expectList({1, 2, 1, 2}, p.solveLowerOrder());
  EXPECT_TRUE(polynomial({7}).solveLowerOrder().empty());
}

TEST(PolynomialTest, QuarticGeneralCase) {
  List roots = polynomial(expand(1, {1, 2, 3, 4}, {})).solveLowerOrder();
  std::sort(roots.begin(), roots.end());
  expectList({1, 2, 3, 4}, roots, 1e-9);
  List two = polynomial(expand(-3, {-0.5, 2.5}, {{2, 2, 1}})).solveLowerOrder();
  std::sort(two.begin(), two.end());
  expectList({-0.5, 2.5}, two, 1e-9);
}

TEST(PolynomialTest, QuarticWithCancellingResolventRoot) {
  // The resolvent root -5 makes alpha^2/4 - beta + y1 = 5 - 5 vanish only up
  // to rounding; the roots must still be +-1 and +-2.
  List roots = polynomial({4, 0, -5, 0, 1}).solveLowerOrder();
  expectList({2, -2, 1, -1}, roots, 1e-12);
  List scaled = polynomial({8, 0, -10, 0, 2}).solveLowerOrder();
  expectList({2, -2, 1, -1}, scaled, 1e-12);
}

TEST(PolynomialTest, ComputeRealRootsOrder) {
  // Bisection meets the root 0 at its first midpoint; the quartic quotient
  // x^4 - 5x^2 + 4 goes to the closed form.
  expectList({0, 2, -2, 1, -1}, polynomial({0, 4, 0, -5, 0, 1}).computeRealRoots(), 1e-9);
  expectList({1, 3, 2}, polynomial({-6, 11, -6, 1}).computeRealRoots(), 1e-12);
  // A single real root of a quintic is found by bisection alone.
  List single = polynomial(expand(1, {0.75}, {{1, 0, 1}, {2, 1, 1}})).computeRealRoots();
  expectList({0.75}, single, 1e-6);
}

TEST(PolynomialTest, ComputeRealRootsAppendsZeroAfterEarlierRoots) {
  Polynomial<double> p = polynomial({0, 0, 3, 1});
  p.removeTrivialRoots();
  // The copy carries the recorded 0, the cubic x^3 + 3x^2 adds -3, and the
  // recorded root adds another 0 at the end.
  expectList({0, -3, 0}, p.computeRealRoots(), 1e-12);
  // The polynomial itself is unchanged.
  EXPECT_EQ(CUBIC_WITH_RECORDED_ZERO, printed(p));
}

// Random polynomials of degree 2 to 5 built from distinct real roots and
// quadratic factors without real roots. From degree 5 the first root comes
// from bisection, accurate to about 1e-7, and deflating by it moves every
// other root r by up to that error times |p'(first)| / |p'(r)|: a root whose
// slope is small next to the steepest one is allowed that much more.
TEST(PolynomialTest, RandomPolynomialsWithKnownRoots) {
  std::mt19937 random(1234567);
  std::uniform_real_distribution<double> rootDistribution(-3, 3);
  std::uniform_real_distribution<double> leadingDistribution(0.5, 4);
  std::uniform_real_distribution<double> centre(-2, 2);
  std::uniform_real_distribution<double> width(0.5, 2);
  std::bernoulli_distribution coin(0.5);
  for (int trial = 0; trial < 3000; trial++) {
    const int degree = 2 + trial % 4;
    const int pairs = std::uniform_int_distribution<int>(0, degree / 2)(random);
    List roots;
    while (static_cast<int>(roots.size()) < degree - 2 * pairs) {
      double r = rootDistribution(random);
      bool separated = true;
      for (double other : roots) separated = separated && std::fabs(r - other) > 0.25;
      if (separated) roots.push_back(r);
    }
    std::vector<List> quadratics;
    for (int k = 0; k < pairs; k++) {
      // (x - c)^2 + w^2: roots c +- w i, well off the real axis.
      double c = centre(random);
      double w = width(random);
      quadratics.push_back({c * c + w * w, -2 * c, 1});
    }
    double leading = leadingDistribution(random) * (coin(random) ? 1 : -1);
    List coefficients = expand(leading, roots, quadratics);
    Polynomial<double> p = polynomial(coefficients);
    Polynomial<double> slope = p.derivative();
    double steepest = 0;
    for (double root : roots) steepest = std::max(steepest, std::fabs(slope.value(root)));
    auto tolerance = [&](double root) {
      return 1e-6 * std::max(1.0, steepest / std::fabs(slope.value(root)));
    };

    List found = p.computeRealRoots();
    SCOPED_TRACE(::testing::PrintToString(coefficients));
    for (double root : roots) {
      bool seen = std::any_of(found.begin(), found.end(),
                              [&](double x) { return std::fabs(x - root) < tolerance(root); });
      EXPECT_TRUE(seen) << "missed root " << root;
    }
    for (double x : found) {
      bool genuine = std::any_of(roots.begin(), roots.end(), [&](double root) {
        return std::fabs(x - root) < tolerance(root);
      });
      EXPECT_TRUE(genuine) << "spurious root " << x;
    }
  }
}
