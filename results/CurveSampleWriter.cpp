#include "results/CurveSampleWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace {

// Appends text right-aligned in a field of at least width characters.
void appendRight(std::string& out, const std::string& text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// Appends text left-aligned in a field of at least width characters.
void appendLeft(std::string& out, const std::string& text, size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// |value| * 1000 rounded to the nearest integer, ties to even, computed on
// the exact binary value: |value| = m * 2^e with an integer m below 2^53,
// read from the bits of the double, so m * 1000 stays below 2^63.
std::uint64_t thousandthsRoundedHalfEven(double magnitude) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int biasedExponent = static_cast<int>(bits >> 52 & 0x7ff);
  std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
  int e = -1074;
  if (biasedExponent != 0) {
    m |= std::uint64_t(1) << 52;
    e = biasedExponent - 1075;
  }
  std::uint64_t scaled = m * 1000;
  if (e >= 0) return scaled << e;
  int shift = -e;
  // Below 2^-64 of the scale the value is under half a thousandth.
  if (shift >= 64) return 0;
  std::uint64_t quotient = scaled >> shift;
  std::uint64_t remainder = scaled - (quotient << shift);
  std::uint64_t half = std::uint64_t(1) << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) quotient++;
  return quotient;
}

}  // namespace

CurveSampleWriter::CurveSampleWriter(const std::string& chainIdentifier)
    : chain(std::make_shared<vorn::Chain>(chainIdentifier)),
      atom(std::make_shared<vorn::Atom>(sampleName(1))) {
  atom->setSerialNumber(0);
}

std::string CurveSampleWriter::sampleName(int sample) {
  std::ostringstream name;
  name << std::setw(3) << std::setfill('0') << sample;
  return name.str();
}

bool CurveSampleWriter::appendFixed3(std::string& out, double value, int width) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e9) return false;
  std::uint64_t thousandths = thousandthsRoundedHalfEven(std::fabs(value));
  // A stream writes the sign of a negative value even where the digits
  // round to zero ("-0.000").
  char digits[32];
  int n = 0;
  std::uint64_t whole = thousandths / 1000;
  unsigned fraction = static_cast<unsigned>(thousandths % 1000);
  digits[n++] = static_cast<char>('0' + fraction % 10);
  digits[n++] = static_cast<char>('0' + fraction / 10 % 10);
  digits[n++] = static_cast<char>('0' + fraction / 100);
  digits[n++] = '.';
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (std::signbit(value)) digits[n++] = '-';
  // The field, padding first, built backwards and appended in one piece.
  char field[64];
  int length = 0;
  for (int pad = width - n; pad > 0; pad--) field[length++] = ' ';
  while (n > 0) field[length++] = digits[--n];
  out.append(field, static_cast<size_t>(length));
  return true;
}

std::string CurveSampleWriter::samplesOf(int segment, const BezierCurve<double>& curve) {
  const std::string identifier = std::to_string(segment);
  residue = std::make_shared<vorn::Residue>(identifier);
  residue->setParent(chain.get());
  atom->setParent(residue.get());

  head = "ATOM  ";
  appendRight(head, "0", 5);
  head += "  ";
  middle.clear();
  appendLeft(middle, residue->getName(), 3);
  appendRight(middle, chain->getIdentifier(), 2);
  appendRight(middle, identifier, 4);

  std::string text;
  text.reserve(static_cast<size_t>(SAMPLES) * 81);
  if (!layoutAgrees || !composeSamples(text, curve)) {
    text.clear();
    double t = 0;
    for (int s = 1; s <= SAMPLES; s++) {
      t += 0.001;
      text += generalLine(s, curve.getPoint(t));
      text += '\n';
    }
  }
  return text;
}

// False as soon as a checked line differs from the general formatter's.
bool CurveSampleWriter::composeSamples(std::string& text, const BezierCurve<double>& curve) {
  std::string line;
  double t = 0;
  for (int s = 1; s <= SAMPLES; s++) {
    t += 0.001;
    vorn::Point<double> at = curve.getPoint(t);
    line.clear();
    if (!fastLine(line, s, at)) {
      line = generalLine(s, at);
    } else if ((s == 1 || s == SAMPLES) && line != generalLine(s, at)) {
      layoutAgrees = false;
      return false;
    }
    text += line;
    text += '\n';
  }
  return true;
}

std::string CurveSampleWriter::generalLine(int sample, const vorn::Point<double>& at) {
  atom->setIdentifier(sampleName(sample));
  atom->setAtomicCoordinate<double>(at);
  return atom->formatPDBLine();
}

bool CurveSampleWriter::fastLine(std::string& out, int sample,
                                 const vorn::Point<double>& at) const {
  out += head;
  out += static_cast<char>('0' + sample / 100);
  out += static_cast<char>('0' + sample / 10 % 10);
  out += static_cast<char>('0' + sample % 10);
  out += ' ';
  out += middle;
  if (!appendFixed3(out, at.x(), 12) || !appendFixed3(out, at.y(), 8) ||
      !appendFixed3(out, at.z(), 8)) {
    return false;
  }
  // Occupancy and temperature factor 0, no element, no charge.
  out += "  0.00  0.00             ";
  return true;
}
