#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>

#include "results/CurveSampleWriter.h"

namespace {

// What a stream in fixed notation with three decimals writes for the value
// held as an atom coordinate (long double).
std::string streamed(double value, int width) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << std::setw(width) << static_cast<long double>(value);
  return text.str();
}

std::string composed(double value, int width) {
  std::string text;
  EXPECT_TRUE(CurveSampleWriter::appendFixed3(text, value, width)) << value;
  return text;
}

TEST(CurveSampleWriter, FixedPointMatchesTheStreamOnHardValues) {
  const double cases[] = {
      0.0,       -0.0,     1.0,       -1.0,       0.0005,    -0.0005,   0.0004999, -0.0004999,
      0.0625,    0.1875,   -0.0625,   2.3125,     1234.5625, 9999.9995, 9999.9996, -9999.9996,
      12345.678, -123456., 999999999, -999999999, 1e-300,    -1e-300,   5e-324,    0.1,
      0.7,       1.0005,   2.0015,    123.4565,   -42.6715,  8.5e8,     3.0e-4,    -7.77e-5,
  };
  for (double value : cases) {
    for (int width : {1, 8, 12}) {
      EXPECT_EQ(composed(value, width), streamed(value, width)) << std::setprecision(17) << value;
    }
  }
}

// Exact ties of the third decimal are the odd multiples of 1/16: they round
// to the even neighbour, as the stream does.
TEST(CurveSampleWriter, FixedPointRoundsTiesLikeTheStream) {
  for (int k = -4001; k <= 4001; k += 2) {
    double value = k / 16.0;
    EXPECT_EQ(composed(value, 8), streamed(value, 8)) << value;
  }
}

TEST(CurveSampleWriter, FixedPointMatchesTheStreamOnRandomCoordinates) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-1e4, 1e4);
  std::uniform_int_distribution<int> exponent(-30, 29);
  for (int i = 0; i < 200000; i++) {
    double value =
        i % 2 ? coordinate(random) : std::ldexp(coordinate(random) / 1e4, exponent(random));
    ASSERT_EQ(composed(value, 8), streamed(value, 8)) << std::setprecision(17) << value;
  }
}

TEST(CurveSampleWriter, FixedPointLeavesOutOfRangeValuesToTheCaller) {
  for (double value : {1e9, -1e9, 1e300, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    std::string text = "x";
    EXPECT_FALSE(CurveSampleWriter::appendFixed3(text, value, 8)) << value;
    EXPECT_EQ(text, "x");
  }
}

// The records of every sample are those the general atom formatter writes
// for pseudo-atoms made from a name alone, in a residue named after the
// segment in the curve chain, including coordinates beyond the shortcut.
TEST(CurveSampleWriter, WritesTheRecordsOfTheGeneralFormatter) {
  using Points = std::vector<vorn::Point<double>>;
  const Points controls[] = {
      {{1.5, -2.25, 3}, {40.2, 17.1, -8.8}, {-5.5, 0.3, 12}, {9.0625, 8, -7}},
      {{0, 0, 0}, {3.8, 0, 0}},
      {{-9999.5, 123.0625, 5}, {2e9, 1, -1}, {-20000, 0.0005, -0.0005}},
  };
  auto chain = std::make_shared<vorn::Chain>("y");
  CurveSampleWriter writer("y");
  int segment = 0;
  for (const Points& points : controls) {
    segment++;
    BezierCurve<double> curve(points);
    const std::string written = writer.samplesOf(segment * 7, curve);

    auto residue = std::make_shared<vorn::Residue>(std::to_string(segment * 7));
    chain->addResidue(residue);
    std::string expected;
    double t = 0;
    for (int s = 1; s <= CurveSampleWriter::SAMPLES; s++) {
      t += 0.001;
      auto atom = std::make_shared<vorn::Atom>(CurveSampleWriter::sampleName(s));
      atom->setSerialNumber(0);
      atom->setAtomicCoordinate<double>(curve.getPoint(t));
      residue->addAtom(atom);
      expected += atom->formatPDBLine() + "\n";
    }
    EXPECT_EQ(written, expected) << "segment " << segment;
  }
}

}  // namespace
