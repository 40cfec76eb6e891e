#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "curves/Complex.h"
#include "helpers/ExpectRefusal.h"

namespace {

// The tool's refusals go to standard output; death tests read standard
// error, so the child sends the one to the other.
// The whole of the output, matched literally.
using testing_support::expectRefusal;

void expectComplex(double re, double im, const Complex<double>& z) {
  EXPECT_DOUBLE_EQ(re, z.real());
  EXPECT_DOUBLE_EQ(im, z.imag());
}

}  // namespace

TEST(ComplexTest, Arithmetic) {
  Complex<double> a(1, 2);
  Complex<double> b(3, -4);
  expectComplex(4, -2, a + b);
  expectComplex(-2, 6, a - b);
  expectComplex(11, 2, a * b);
  expectComplex(2, 4, a * 2.0);
  expectComplex(0.5, 1, a / 2.0);
  expectComplex(-0.2, 0.4, a / b);
  expectComplex(1, 2, a);

  Complex<double> c(1, 2);
  c *= b;
  expectComplex(11, 2, c);
  c /= b;
  expectComplex(1, 2, c);
  c += b;
  expectComplex(4, -2, c);
  c -= b;
  expectComplex(1, 2, c);
  c.setRealPart(-7);
  c.setImaginaryPart(0.5);
  expectComplex(-7, 0.5, c);
  expectComplex(0, 0, Complex<double>());
}

TEST(ComplexTest, Modulus) {
  EXPECT_DOUBLE_EQ(5, Complex<double>(3, 4).modulus());
  EXPECT_DOUBLE_EQ(5, Complex<double>(-3, -4).modulus());
}

TEST(ComplexTest, PrincipalSquareRoot) {
  struct Case {
    Complex<double> z;
    double re;
    double im;
  };
  const std::vector<Case> cases = {
      {Complex<double>(4, 0), 2, 0},
      {Complex<double>(-4, 0), 0, 2},
      {Complex<double>(0, 2), 1, 1},
      {Complex<double>(0, -2), 1, -1},
      {Complex<double>(3, 4), 2, 1},
      {Complex<double>(-3, -4), 1, -2},
      // An imaginary part within 2^-52 is noise: -4 - 1e-17 i still gives +2i.
      {Complex<double>(-4, -1e-17), 0, 2},
      {Complex<double>(-4, 2.220446049250313e-16), 0, 2},
  };
  for (const Case& c : cases) {
    Complex<double> root = c.z.squareRoot();
    EXPECT_NEAR(c.re, root.real(), 1e-15) << c.z.real() << " " << c.z.imag();
    EXPECT_NEAR(c.im, root.imag(), 1e-15) << c.z.real() << " " << c.z.imag();
  }
  // Just above the threshold the sign of the imaginary part counts.
  EXPECT_LT(Complex<double>(-4, -4.5e-16).squareRoot().imag(), 0);
}

TEST(ComplexTest, Print) {
  testing::internal::CaptureStdout();
  Complex<double>(1, 2).print();
  Complex<double>(-0.5, 1e-7).print();
  EXPECT_EQ("(1,2)\n(-0.5,1e-07)\n", testing::internal::GetCapturedStdout());
}

TEST(ComplexDeathTest, DivisionByZeroEndsTheProgram) {
  expectRefusal([] { Complex<double>(1, 1) / Complex<double>(0, 0); }, "Error: division by zero\n");
  expectRefusal([] { Complex<double>(1, 1) / Complex<double>(1e-17, -1e-17); },
                "Error: division by zero\n");
  expectRefusal([] { Complex<double>(1, 1) / 1e-17; }, "Error: division by zero\n");
  expectRefusal(
      [] {
        Complex<double> z(1, 1);
        z /= 0.0;
      },
      "Error: division by zero\n");
}

TEST(ComplexTest, SmallButNonZeroDivisorsDivide) {
  // One part at or above 2^-52 is enough.
  Complex<double> q = Complex<double>(1, 0) / Complex<double>(0, 1e-10);
  EXPECT_NEAR(0, q.real(), 1e-6);
  EXPECT_NEAR(-1e10, q.imag(), 1);
  expectComplex(2e15, 0, Complex<double>(1, 0) / 5e-16);
}
