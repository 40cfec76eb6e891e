#ifndef TRACEFIT_CURVES_COMPLEX_H
#define TRACEFIT_CURVES_COMPLEX_H

// A complex number for the intermediate square roots of the quartic formula.
// A plain value of two parts.

#include <cmath>
#include <iostream>

#include "support/Numeric.h"
#include "support/Refusal.h"

template <typename T>
class Complex {
 public:
  Complex() : realPart(0), imaginaryPart(0) {}
  Complex(T re, T im) : realPart(re), imaginaryPart(im) {}

  T real() const { return realPart; }
  T imag() const { return imaginaryPart; }
  void setRealPart(T re) { realPart = re; }
  void setImaginaryPart(T im) { imaginaryPart = im; }

  Complex& operator+=(const Complex& z) {
    realPart += z.realPart;
    imaginaryPart += z.imaginaryPart;
    return *this;
  }

  Complex& operator-=(const Complex& z) {
    realPart -= z.realPart;
    imaginaryPart -= z.imaginaryPart;
    return *this;
  }

  Complex& operator*=(const Complex& z) {
    T re = realPart * z.realPart - imaginaryPart * z.imaginaryPart;
    T im = imaginaryPart * z.realPart + realPart * z.imaginaryPart;
    realPart = re;
    imaginaryPart = im;
    return *this;
  }

  Complex& operator*=(T x) {
    realPart *= x;
    imaginaryPart *= x;
    return *this;
  }

  // Divisors within 2^-52 of zero end the program: they only arise from a
  // fault in the caller.
  Complex& operator/=(T x) {
    if (std::fabs(x) < ZERO_THRESHOLD) failInWords("Error: division by zero\n");
    realPart /= x;
    imaginaryPart /= x;
    return *this;
  }

  Complex& operator/=(const Complex& z) {
    if (std::fabs(z.realPart) < ZERO_THRESHOLD && std::fabs(z.imaginaryPart) < ZERO_THRESHOLD) {
      failInWords("Error: division by zero\n");
    }
    T m = z.modulus();
    T squared = m * m;
    T re = (realPart * z.realPart + imaginaryPart * z.imaginaryPart) / squared;
    T im = (imaginaryPart * z.realPart - realPart * z.imaginaryPart) / squared;
    realPart = re;
    imaginaryPart = im;
    return *this;
  }

  Complex operator+(const Complex& z) const { return Complex(*this) += z; }
  Complex operator-(const Complex& z) const { return Complex(*this) -= z; }
  Complex operator*(const Complex& z) const { return Complex(*this) *= z; }
  Complex operator*(T x) const { return Complex(*this) *= x; }
  Complex operator/(const Complex& z) const { return Complex(*this) /= z; }
  Complex operator/(T x) const { return Complex(*this) /= x; }

  T modulus() const { return std::sqrt(realPart * realPart + imaginaryPart * imaginaryPart); }

  // The principal square root. An imaginary part within 2^-52 of zero is
  // rounding noise of a real number: a negative real then has the root
  // +sqrt(-re) i whatever the sign of that noise.
  Complex squareRoot() const {
    if (std::fabs(imaginaryPart) > ZERO_THRESHOLD) {
      T m = modulus();
      return Complex(std::sqrt((m + realPart) / 2),
                     sign(static_cast<double>(imaginaryPart)) * std::sqrt((m - realPart) / 2));
    }
    if (realPart >= 0) return Complex(std::sqrt(realPart), 0);
    return Complex(0, std::sqrt(-realPart));
  }

  // "(re,im)" and a line end.
  void print() const { std::cout << "(" << realPart << "," << imaginaryPart << ")\n"; }

 private:
  T realPart;
  T imaginaryPart;
};

#endif
