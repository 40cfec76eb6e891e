#ifndef TRACEFIT_CURVES_POLYNOMIAL_H
#define TRACEFIT_CURVES_POLYNOMIAL_H

// A real polynomial in one variable with the machinery to find its distinct
// real roots: a Sturm sequence to count them, bisection and deflation from
// degree 5 up, closed forms (Ferrari, Cardano, the stable quadratic) below.
// Coefficients are listed constant term first.
//
// The nearest-point search solves a cubic or a quintic for every point of
// every fitted stretch, millions of times in a run. Coefficients and roots
// are therefore held in lists that keep up to eight numbers inside the
// object, and the root finding works on such lists throughout: it never
// allocates for the polynomials of that search. The operations that hand
// lists to callers return std::vector copies.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "curves/Complex.h"
#include "libvorn/SmallVector.h"
#include "support/Numeric.h"
#include "support/Refusal.h"

template <typename T>
class Polynomial {
 public:
  // Bisection and Newton's method stop once a step is shorter than this.
  static constexpr double STEP_TOLERANCE = 1e-7;

  // A list of coefficients or roots; up to eight numbers (a polynomial of
  // degree 7) without a heap allocation.
  typedef vorn::SmallVector<T, 8> NumberList;

  Polynomial() : degree(-1) {}

  // Refuses an empty list and, from degree 1 up, a top coefficient within
  // 2^-52 of zero: such a list is a caller's fault and ends the program.
  // Root finding on computed coefficients goes through
  // dropNegligibleTop first, so it never lands here.
  explicit Polynomial(const std::vector<T>& c) : Polynomial(NumberList(c), Checked()) {}

  // The same from a list of the internal kind.
  static Polynomial fromList(const NumberList& c) { return Polynomial(c, Checked()); }

  // Drops the trailing entries of magnitude at most 2^-52 (the list may
  // become empty). A polynomial built from computed coefficients whose top
  // terms vanish up to rounding is of lower degree in truth.
  static void dropNegligibleTop(NumberList& c) {
    while (!c.empty() && std::fabs(c.back()) <= ZERO_THRESHOLD) c.pop_back();
  }

  int getDegree() const { return degree; }
  std::vector<T> getCoefficients() const { return originalCoefficients.toVector(); }
  T getCoefficients(unsigned int i) const { return coefficients[i]; }

  // Accumulated powers, not Horner's scheme.
  T value(T x) const { return valueOf<0>(coefficients.data(), degree, x); }

  // Scales the working coefficients by their largest magnitude.
  void normalize() {
    if (coefficients.empty()) return;
    T largest = absoluteMaximum(coefficients.toVector());
    for (int i = 0; i <= degree; i++) coefficients[i] /= largest;
  }

  Polynomial derivative() const {
    if (degree < 1) return fromList(NumberList{0});
    NumberList c(degree, T(0));
    for (int i = 1; i <= degree; i++) c[i - 1] = static_cast<T>(i) * coefficients[i];
    return fromList(c);
  }

  // Cauchy's bound: every root has magnitude at most this.
  T getBoundOnRoots() const { return boundOnRoots(coefficients.data(), degree); }

  // Synthetic division of c by (t - x): entry 0 is the remainder (the value
  // at x), entries 1 on the quotient.
  static std::vector<T> division(const std::vector<T>& c, T x) {
    NumberList r;
    divisionInto(NumberList(c), x, r);
    return r.toVector();
  }

  // Synthetic division of c by (t^2 - a t - b): entries 0 and 1 are the
  // remainder terms, entries 2 on the quotient.
  static std::vector<T> division(const std::vector<T>& c, T a, T b) {
    const int n = static_cast<int>(c.size());
    std::vector<T> r(c.size());
    r[n - 1] = c[n - 1];
    r[n - 2] = a * c[n - 1] + c[n - 2];
    for (int i = n - 3; i >= 1; i--) r[i] = a * r[i + 1] + c[i] + b * r[i + 2];
    r[0] = b * r[2] + c[0];
    return r;
  }

  // Division by (a t + b), remainder first.
  std::vector<T> divide(T a, T b) const {
    NumberList r;
    divideInto(a, b, r);
    return r.toVector();
  }

  // Division by (a t^2 + b t + c), remainder terms first.
  std::vector<T> divide(T a, T b, T c) const {
    std::vector<T> r = division(coefficients.toVector(), -b / a, -c / a);
    for (T& entry : r) entry /= a;
    return r;
  }

  // Division by d of one degree less: the remainder in entries 0 to n - 3,
  // the linear quotient q0 + q1 t in entries n - 2 and n - 1.
  std::vector<T> divide(const std::vector<T>& d) const {
    const int n = static_cast<int>(coefficients.size());
    std::vector<T> r(coefficients.size());
    T q1 = coefficients[n - 1] / d[n - 2];
    T q0 = (coefficients[n - 2] - q1 * d[n - 3]) / d[n - 2];
    for (int i = n - 3; i >= 1; i--) r[i] = coefficients[i] - q0 * d[i] - q1 * d[i - 1];
    r[0] = coefficients[0] - q0 * d[0];
    r[n - 2] = q0;
    r[n - 1] = q1;
    return r;
  }

  // Long division of the original coefficients by d's: the remainder in
  // entries 0 to m - 1, the quotient from entry m on (m = d's degree).
  std::vector<T> divide(const Polynomial& d) const {
    NumberList r;
    divideInto(d, r);
    return r.toVector();
  }

  // This polynomial, its derivative, then the negated remainders of
  // successive divisions until a constant or a vanishing remainder.
  std::vector<Polynomial> sturmSequence() const {
    std::vector<Polynomial> sequence = {*this};
    forEachSturmMember(
        originalCoefficients.data(), coefficients.data(), degree,
        [&sequence](int memberDegree, const T* member) {
          sequence.push_back(fromList(NumberList(member, member + memberDegree + 1)));
        });
    return sequence;
  }

  // Sturm's theorem on the whole real line: the sign changes of the
  // sequence at minus infinity less those at plus infinity.
  int countDistinctRealRoots() const {
    return sturmCount(originalCoefficients.data(), coefficients.data(), degree);
  }

  // One root by bisection on [-bound, bound], keeping the lower half on a
  // sign change there; a root only if the ends differ in sign (always for an
  // odd degree). The value at the lower end is the value at a point already
  // evaluated, so it is carried along rather than computed again.
  //
  // Each step waits for the value at the midpoint before it knows the next
  // one. So each pass evaluates the midpoint together with both of its
  // possible successors, three independent evaluations, and takes two steps:
  // the same midpoints and values as one step at a time, in half the waits.
  T solveBisectionMethod() const { return bisect(coefficients.data(), degree); }

  // One root by Newton's method, started at the end of [-bound, bound] from
  // which the polynomial heads towards a root.
  T solveNewtonMethod() const {
    T bound = getBoundOnRoots();
    if (std::fabs(value(bound)) < ZERO_THRESHOLD) return bound;
    if (std::fabs(value(-bound)) < ZERO_THRESHOLD) return -bound;
    const T top = coefficients[degree];
    bool startBelow;
    if (degree % 2 == 1) {
      startBelow = -coefficients[0] / top < 0;
    } else {
      startBelow = coefficients[0] / top > 0 && -coefficients[degree - 1] / top < 0;
    }
    T x = startBelow ? -bound : bound;
    while (true) {
      std::vector<T> r = divide(1, -x);
      Polynomial quotient(std::vector<T>(r.begin() + 1, r.end()));
      T step = r[0] / quotient.value(x);
      x = x - step;
      if (std::fabs(step) < STEP_TOLERANCE) return x;
    }
  }

  // Divides out the root 0 (recorded once on this polynomial).
  Polynomial removeTrivialRoots() {
    const NumberList& c = coefficients;
    if (std::fabs(c[0]) >= ZERO_THRESHOLD) return *this;
    int zeros = 0;
    while (zeros < degree && std::fabs(c[zeros]) < ZERO_THRESHOLD) zeros++;
    roots.push_back(0);
    if (zeros == degree) return fromList(NumberList{0, 1});
    return fromList(NumberList(c.begin() + zeros, c.end()));
  }

  Polynomial preprocess() {
    normalize();
    return removeTrivialRoots();
  }

  // The distinct real roots, unsorted: bisection roots first in the order
  // found, then those of the closed form on the deflated polynomial.
  std::vector<T> computeRealRoots() const {
    NumberList result;
    computeRealRoots(result);
    return result.toVector();
  }

  // The same into a list of the internal kind, without allocating.
  //
  // The Sturm count only decides when the bisection of a polynomial of
  // degree 5 or more may stop, so it is not computed for lower degrees. A
  // quintic (the nearest-point search of a cubic curve) gives its bisection
  // root and then the closed-form roots of the deflated quartic unless the
  // count is 1. Most such quartics have no real root, and then the count
  // cannot matter: the closed form is solved first (it has no effect beyond
  // its result) and the count is taken only when it found roots.
  void computeRealRoots(NumberList& result) const {
    result.clear();
    if (degree == 5) {
      quinticRoots(originalCoefficients.data(), coefficients.data(), result);
      if (!roots.empty()) result.push_back(0);
      return;
    }
    Polynomial p(*this);
    const int count = p.degree >= 5 ? p.countDistinctRealRoots() : 0;
    bool complete = false;
    NumberList r;
    while (p.degree >= 5) {
      T x = p.solveBisectionMethod();
      result.push_back(x);
      if (static_cast<int>(result.size()) == count) {
        complete = true;
        break;
      }
      p.divideInto(1, -x, r);
      p = fromList(NumberList(r.begin() + 1, r.end()));
    }
    if (!complete) {
      for (T root : p.solveLowerOrderInPlace()) result.push_back(root);
    }
    if (!roots.empty()) result.push_back(0);
  }

  // fromList(c).computeRealRoots(result), without building the polynomial
  // for the cubics and quintics of the nearest-point search.
  static void realRootsOf(const NumberList& c, NumberList& result) {
    const int n = static_cast<int>(c.size()) - 1;
    if ((n != 3 && n != 5) || std::fabs(c[n]) <= ZERO_THRESHOLD) {
      fromList(c).computeRealRoots(result);
      return;
    }
    result.clear();
    if (n == 5) {
      quinticRoots(c.data(), c.data(), result);
    } else {
      cubicRoots(c.data(), result);
    }
  }

  // realRootsOf for a quintic c (of a top coefficient that is not
  // negligible) in two steps. The candidates are the bisection root followed
  // by the closed-form roots of the deflated quartic; those later ones count
  // as roots only when hasSingleRealRoot(c, c) is false. A caller that picks
  // one root by some rule need not ask when its pick is the bisection root.
  static void quinticCandidateRoots(const T* c, NumberList& result) {
    T x = quinticBisectionRoot(c);
    result.push_back(x);
    deflatedQuarticRoots(c, x, result);
  }

  // The two steps of quinticCandidateRoots: the bisection root of the
  // quintic c, then the closed-form roots of c divided by (t - x), appended
  // to result.
  static T quinticBisectionRoot(const T* c) {
#if defined(__GNUC__) && defined(__x86_64__)
    if constexpr (std::is_same<T, double>::value) {
      static const bool wide = __builtin_cpu_supports("avx2");
      if (wide) return quinticBisectionWide(c);
    }
#endif
    return bisect<5>(c, 5);
  }
  static void deflatedQuarticRoots(const T* c, T x, NumberList& result) {
    // The quotient of the division by (t - x), as divide(1, -x) gives it
    // (its division of every entry by 1 changes nothing), from entry 1 on.
    T r[6];
    syntheticDivision(c, 6, x, r);
    quarticRoots(r + 1, result);
  }

  // Whether the Sturm count of the quintic is 1.
  static bool hasSingleRealRoot(const T* original, const T* c) {
    return sturmCount(original, c, 5) == 1;
  }

  // Runs the closed form for the degree (1 to 4) and returns every root
  // recorded on this polynomial.
  std::vector<T> solveLowerOrder() { return solveLowerOrderInPlace().toVector(); }

  // solveLowerOrder without a copy of the roots.
  const NumberList& solveLowerOrderInPlace() {
    switch (degree) {
      case 1: solveLinear(); break;
      case 2: solveQuadratic(); break;
      case 3: solveCubic(); break;
      case 4: solveQuartic(); break;
      default: break;
    }
    return roots;
  }

  void solveLinear() { roots.push_back(-coefficients[0] / coefficients[1]); }

  // The stable form: the root of larger magnitude from the formula, the
  // other from the product of the roots. A double root is recorded once.
  void solveQuadratic() {
    const T a = coefficients[2];
    const T b = coefficients[1];
    const T c = coefficients[0];
    T d = b * b - 4 * a * c;
    if (!(d >= 0)) return;
    T e = std::sqrt(d);
    T first;
    T second;
    if (b >= 0) {
      T q = -b - e;
      first = q / (2 * a);
      second = 2 * c / q;
    } else {
      T q = e - b;
      first = 2 * c / q;
      second = q / (2 * a);
    }
    roots.push_back(first);
    if (std::fabs(d) > ZERO_THRESHOLD) roots.push_back(second);
  }

  // Cardano's form for one real root, the trigonometric form for three, on
  // the monic form x^3 + A x^2 + B x + C. A double root (zero discriminant)
  // gives the simple root only.
  void solveCubic() { cubicRoots(coefficients.data(), roots); }

  // Ferrari's method with complex intermediates; only candidates with a
  // negligible imaginary part are recorded.
  void solveQuartic() { quarticRoots(coefficients.data(), roots); }

  void print() const {
    std::cout << "Degree of the polynomial: " << degree << "\n";
    if (!coefficients.empty()) {
      printList("Original coefficients: [ ", originalCoefficients);
      printList("Scaled coefficients: [ ", coefficients);
    }
    for (const T& root : roots) std::cout << root << "\n";
  }

 private:
  // Marks the constructor that validates a list of the internal kind.
  struct Checked {};

  Polynomial(const NumberList& c, Checked)
      : degree(static_cast<int>(c.size()) - 1), coefficients(c), originalCoefficients(c) {
    if (c.empty()) throw std::invalid_argument("empty list of polynomial coefficients");
    if (degree >= 1 && std::fabs(c[degree]) <= ZERO_THRESHOLD) {
      failInWords("Error: coefficient of the highest order term is zero.\n");
    }
  }

  // solveBisectionMethod on the coefficients c of a polynomial of the given
  // degree; Degree, when not 0, fixes the degree at compile time so that
  // the evaluations are unrolled.
  template <int Degree = 0>
  static T bisect(const T* c, int degree) {
    const T half = static_cast<T>(0.5);
    T bound = boundOnRoots(c, degree);
    T lo = -bound;
    T valueAtLo = valueOf<Degree>(c, degree, lo);
    if (std::fabs(valueAtLo) < ZERO_THRESHOLD) return lo;
    if (std::fabs(valueOf<Degree>(c, degree, bound)) < ZERO_THRESHOLD) return bound;
    T hi = bound;
    T x = 0;
    int signAtLo = sign(valueAtLo);
    // Whether a value of either sign puts the root above its point.
    const bool positiveRises = signAtLo == 1;
    const bool negativeRises = signAtLo == -1;
    // Each round takes LOOKAHEAD steps. Every iterate is (lo + hi) / 2 of
    // the bracket at its step, so all the iterates that may follow x within
    // the round are known before any sign is: their values are computed
    // together, which keeps the processor busy instead of waiting for one
    // value at a time. The tree is stored level by level: the iterate after
    // node k is node 2k + 1 when the root lies above it, 2k + 2 when below.
    // Each value is the one a step by step bisection computes, and the steps
    // decide exactly as it would. The tree has one point more, unused, so
    // that the values are worked out in whole vectors.
    constexpr int nodes = (1 << LOOKAHEAD) - 1;
    while (true) {
      T points[nodes + 1], lows[nodes], highs[nodes], values[nodes + 1];
      points[nodes] = 0;
      points[0] = x;
      lows[0] = lo;
      highs[0] = hi;
      for (int k = 0; 2 * k + 2 < nodes; k++) {
        points[2 * k + 1] = (points[k] + highs[k]) * half;
        lows[2 * k + 1] = points[k];
        highs[2 * k + 1] = highs[k];
        points[2 * k + 2] = (lows[k] + points[k]) * half;
        lows[2 * k + 2] = lows[k];
        highs[2 * k + 2] = points[k];
      }
      valuesAt<Degree, nodes + 1>(c, degree, points, values);

      int node = 0;
      for (int step = 1; step <= LOOKAHEAD; step++) {
        const T f = values[node];
        // sign(f) is that of f > 0 beyond the dead band; within it, at its
        // edge or for a NaN the general rules apply.
        bool rising = f > 0 ? positiveRises : negativeRises;
        if (!(std::fabs(f) > ZERO_THRESHOLD)) {
          if (std::fabs(f) < ZERO_THRESHOLD) return x;
          rising = signAtLo == sign(f);
        }
        // The bracket of the node is the one the steps so far have left,
        // so lo and hi are needed only after the round's last step.
        T next;
        if (step < LOOKAHEAD) {
          node = 2 * node + 2 - static_cast<int>(rising);
          next = points[node];
        } else {
          lo = choose(rising, x, lows[node]);
          hi = choose(rising, highs[node], x);
          next = (lo + hi) * half;
        }
        if (std::fabs(next - x) < STEP_TOLERANCE) return next;
        x = next;
      }
    }
  }

  // Steps of the bisection taken per round of evaluations.
  static constexpr int LOOKAHEAD = 4;

#if defined(__GNUC__) && defined(__x86_64__)
  // bisect<5> compiled, with all it calls, for processors with AVX2 too,
  // chosen at run time where the processor has it: the values of a round
  // are then worked out four points at a time. Without fused multiply-add
  // (AVX2 does not bring it, and contraction is off) each addition and
  // multiplication rounds exactly as in the one-point-at-a-time code, so the
  // bits are the same.
  __attribute__((target("avx2"), flatten)) static T quinticBisectionWide(const T* c) {
    return bisect<5>(c, 5);
  }
#endif

  // condition ? a : b, for doubles by their bits: an exact copy of one of
  // them, computed without a branch.
  static T choose(bool condition, T a, T b) {
    if constexpr (std::is_same<T, double>::value && sizeof(double) == sizeof(std::uint64_t)) {
      std::uint64_t bitsA, bitsB;
      std::memcpy(&bitsA, &a, sizeof a);
      std::memcpy(&bitsB, &b, sizeof b);
      const std::uint64_t mask = ~static_cast<std::uint64_t>(0) * condition;
      const std::uint64_t bits = (bitsA & mask) | (bitsB & ~mask);
      T chosen;
      std::memcpy(&chosen, &bits, sizeof chosen);
      return chosen;
    } else {
      return condition ? a : b;
    }
  }

  // The roots of solveCubic; with firstOnly, the first of them alone (the
  // quartic needs no more of its resolvent, and each further root of three
  // costs a cosine).
  static void cubicRoots(const T* coefficients, NumberList& roots, bool firstOnly = false) {
    const T top = coefficients[3];
    const T A = coefficients[2] / top;
    const T B = coefficients[1] / top;
    const T C = coefficients[0] / top;
    T Q = (A * A - 3 * B) / 9;
    T R = (2 * A * A * A - 9 * A * B + 27 * C) / 54;
    T D = R * R - Q * Q * Q;
    if (!(D < 0)) {
      T S = std::sqrt(D);
      T U = -sign(R) * static_cast<T>(cubeRoot(static_cast<double>(S + std::fabs(R))));
      T V = std::fabs(U) > ZERO_THRESHOLD ? Q / U : 0;
      roots.push_back((U + V) - A / 3);
      return;
    }
    const T twoPi = static_cast<T>(6.283185307179586);
    T theta = std::acos(R / std::sqrt(Q * Q * Q));
    T k = -2 * std::sqrt(Q);
    roots.push_back(k * std::cos(theta / 3) - A / 3);
    if (firstOnly) return;
    roots.push_back(k * std::cos((theta + twoPi) / 3) - A / 3);
    roots.push_back(k * std::cos((theta - twoPi) / 3) - A / 3);
  }

  static void quarticRoots(const T* coefficients, NumberList& roots) {
    const T top = coefficients[4];
    const T alpha = coefficients[3] / top;
    const T beta = coefficients[2] / top;
    const T gamma = coefficients[1] / top;
    const T delta = coefficients[0] / top;

    // The resolvent cubic (monic, so always of degree 3); its first root.
    const T resolvent[4] = {4 * beta * delta - gamma * gamma - alpha * alpha * delta,
                            alpha * gamma - 4 * delta, -beta, 1};
    NumberList resolventRoots;
    cubicRoots(resolvent, resolventRoots, true);
    const T y1 = resolventRoots[0];

    const T radicand = alpha * alpha / 4 - beta + y1;
    Complex<T> R = Complex<T>(radicand, 0).squareRoot();
    const T base = 3 * alpha * alpha / 4 - 2 * beta;
    Complex<T> D;
    Complex<T> E;
    const bool negligible = isNegligible(R);
    const bool cancelled = !negligible && radicandCancels(radicand, alpha * alpha / 4, beta, y1);
    if (cancelled) R = Complex<T>();
    if (negligible || cancelled) {
      // R is zero in truth, and the general form would divide by it.
      Complex<T> t = Complex<T>(y1 * y1 - 4 * delta, 0).squareRoot();
      D = (Complex<T>(base, 0) + t * 2).squareRoot();
      E = (Complex<T>(base, 0) - t * 2).squareRoot();
    } else {
      Complex<T> G = Complex<T>(base, 0) - R * R;
      Complex<T> H = Complex<T>((4 * alpha * beta - 8 * gamma - alpha * alpha * alpha) / 4, 0) / R;
      D = (G + H).squareRoot();
      E = (G - H).squareRoot();
    }
    const Complex<T> shift(-alpha / 4, 0);
    const Complex<T> candidates[4] = {shift + (R + D) / 2, shift + (R - D) / 2, shift - (R - E) / 2,
                                      shift - (R + E) / 2};
    for (const Complex<T>& candidate : candidates) {
      if (std::fabs(candidate.imag()) < ZERO_THRESHOLD) roots.push_back(candidate.real());
    }
  }

  // computeRealRoots of a quintic with working coefficients c and original
  // ones original, less the trailing 0 of a recorded root: the bisection
  // root, then the closed-form roots of the deflated quartic unless the
  // Sturm count is 1.
  static void quinticRoots(const T* original, const T* c, NumberList& result) {
    const size_t first = result.size();
    quinticCandidateRoots(c, result);
    if (result.size() > first + 1 && hasSingleRealRoot(original, c)) result.resize(first + 1);
  }

  static T boundOnRoots(const T* c, int degree) {
    T largest = std::fabs(c[0]);
    for (int i = 1; i < degree; i++) largest = std::max<T>(largest, std::fabs(c[i]));
    return std::fabs(largest / c[degree]) + 1;
  }

  // value on the coefficients c, accumulated powers; the degree is Degree
  // when that is not 0.
  template <int Degree>
  static T valueOf(const T* c, int degree, T x) {
    const int n = Degree != 0 ? Degree : degree;
    T sum = 0;
    T power = 1;
    for (int i = 0; i <= n; i++) {
      sum += power * c[i];
      power *= x;
    }
    return sum;
  }

  // valueOf at Count points at once, each by the same operations. For
  // doubles the points are taken four at a time as one vector of the
  // compiler's (on AVX2, one instruction per operation; elsewhere, two of
  // SSE2): each lane is added and multiplied exactly as a single number.
  template <int Degree, int Count>
  static void valuesAt(const T* c, int degree, const T (&points)[Count], T (&values)[Count]) {
    const int n = Degree != 0 ? Degree : degree;
#if defined(__GNUC__)
    if constexpr (std::is_same<T, double>::value && Count % 4 == 0) {
      typedef double Lanes __attribute__((vector_size(4 * sizeof(double))));
      for (int k = 0; k < Count; k += 4) {
        Lanes at;
        std::memcpy(&at, &points[k], sizeof at);
        Lanes sum = {0, 0, 0, 0};
        Lanes power = {1, 1, 1, 1};
        for (int i = 0; i <= n; i++) {
          sum += power * c[i];
          power *= at;
        }
        std::memcpy(&values[k], &sum, sizeof sum);
      }
      return;
    }
#endif
    T powers[Count];
    for (int k = 0; k < Count; k++) {
      values[k] = 0;
      powers[k] = 1;
    }
    for (int i = 0; i <= n; i++) {
      const T coefficient = c[i];
      for (int k = 0; k < Count; k++) {
        values[k] += powers[k] * coefficient;
        powers[k] *= points[k];
      }
    }
  }

  static void divisionInto(const NumberList& c, T x, NumberList& r) {
    r.resize(c.size());
    syntheticDivision(c.data(), static_cast<int>(c.size()), x, r.data());
  }

  // division(c, x) of the n coefficients c into r.
  static void syntheticDivision(const T* c, int n, T x, T* r) {
    r[n - 1] = c[n - 1];
    for (int i = n - 2; i >= 0; i--) r[i] = x * r[i + 1] + c[i];
  }

  void divideInto(T a, T b, NumberList& r) const {
    divisionInto(coefficients, -b / a, r);
    for (T& entry : r) entry /= a;
  }

  // Long division of the original coefficients by d's: the remainder in
  // entries 0 to m - 1, the quotient from entry m on (m = d's degree).
  void divideInto(const Polynomial& d, NumberList& r) const {
    r.assign(degree + 1, T(0));
    longDivision(originalCoefficients.data(), degree, d.originalCoefficients.data(), d.degree,
                 r.data() + d.degree, r.data());
  }

  // a (degree n) divided by b (degree m <= n): the quotient, constant term
  // first, into q (n - m + 1 entries), the remainder into remainder (m
  // entries). Degrees N and M, when not 0, fix n and m at compile time, so
  // that the loops unroll wherever the division is compiled. With Negated,
  // the remainder is stored negated (as -(a - sum), the same bits as
  // negating it afterwards).
  template <int N = 0, int M = 0, bool Negated = false>
  static inline void longDivision(const T* a, int degreeOfA, const T* b, int degreeOfB, T* q,
                                  T* remainder) {
    const int n = N != 0 ? N : degreeOfA;
    const int m = M != 0 ? M : degreeOfB;
    q[n - m] = a[n] / b[m];
    for (int k = n - m - 1; k >= 0; k--) {
      T sum = 0;
      for (int j = k + 1; j <= std::min(n - m, k + m); j++) sum += q[j] * b[m + k - j];
      q[k] = (a[m + k] - sum) / b[m];
    }
    for (int i = 0; i < m; i++) {
      T sum = 0;
      for (int k = 0; k <= std::min(i, n - m); k++) sum += q[k] * b[i - k];
      remainder[i] = Negated ? -(a[i] - sum) : a[i] - sum;
    }
  }

  // longDivision with its remainder negated, the next member of a Sturm
  // sequence. The degrees of a quintic's sequence are spelled out (each
  // member one degree below the last, as nearly always), so that the
  // compiler unrolls the division of each step; other degrees take the loops.
  static void negatedDivisionOf(const T* a, int n, const T* b, int m, T* q, T* remainder) {
    if (n == m + 1) {
      switch (m) {
        case 4: return longDivision<5, 4, true>(a, 5, b, 4, q, remainder);
        case 3: return longDivision<4, 3, true>(a, 4, b, 3, q, remainder);
        case 2: return longDivision<3, 2, true>(a, 3, b, 2, q, remainder);
        case 1: return longDivision<2, 1, true>(a, 2, b, 1, q, remainder);
        default: break;
      }
    }
    longDivision<0, 0, true>(a, n, b, m, q, remainder);
  }

  // Sturm sequences up to this degree are built in arrays on the stack.
  static constexpr int MAXIMUM_SHORT_DEGREE = 8;

  // countDistinctRealRoots of the polynomial with these original and working
  // coefficients: only the signs at infinity of the members are kept, so
  // that no polynomial is built or copied. The polynomial's own sign is
  // that of its top working coefficient.
  static int sturmCount(const T* originalCoefficients, const T* coefficients, int degree) {
    int changesAtMinusInfinity = 0;
    int changesAtPlusInfinity = 0;
    int previousAtPlus = sign(coefficients[degree]);
    int previousAtMinus = degree % 2 == 0 ? previousAtPlus : -previousAtPlus;
    forEachSturmMember(originalCoefficients, coefficients, degree,
                       [&](int memberDegree, const T* member) {
                         int atPlus = sign(member[memberDegree]);
                         int atMinus = memberDegree % 2 == 0 ? atPlus : -atPlus;
                         if (previousAtPlus != atPlus) changesAtPlusInfinity++;
                         if (previousAtMinus != atMinus) changesAtMinusInfinity++;
                         previousAtPlus = atPlus;
                         previousAtMinus = atMinus;
                       });
    return changesAtMinusInfinity - changesAtPlusInfinity;
  }

  // Calls visit(degree, coefficients) for each member of the Sturm sequence
  // after the polynomial itself, in order: its derivative (from the working
  // coefficients), then the negated remainders of successive long divisions
  // (the first of the original coefficients) until a constant or a
  // vanishing remainder. Trailing entries of magnitude up to 2^-52 are
  // dropped from each remainder.
  template <class Visit>
  static void forEachSturmMember(const T* originalCoefficients, const T* coefficients, int degree,
                                 Visit visit) {
    if (degree < MAXIMUM_SHORT_DEGREE) {
      T buffers[4][MAXIMUM_SHORT_DEGREE] = {};
      sturmMembers(originalCoefficients, coefficients, degree, buffers, visit);
    } else {
      std::vector<T> storage(4 * static_cast<size_t>(degree + 1), T(0));
      T* buffers[4] = {&storage[0], &storage[degree + 1], &storage[2 * (degree + 1)],
                       &storage[3 * (degree + 1)]};
      sturmMembers(originalCoefficients, coefficients, degree, buffers, visit);
    }
  }

  // forEachSturmMember on four buffers of at least degree + 1 entries each.
  template <class Buffers, class Visit>
  static void sturmMembers(const T* originalCoefficients, const T* coefficients, int degree,
                           Buffers& buffers, Visit visit) {
    // Three buffers take turns as the dividend, the divisor and the next
    // member, so that no member is copied; the fourth takes the quotients.
    T* a = buffers[0];
    T* b = buffers[1];
    T* next = buffers[2];
    T* q = buffers[3];
    int n = degree;
    for (int i = 0; i <= n; i++) a[i] = originalCoefficients[i];
    // The derivative of a constant is the constant 0.
    int m = std::max(n - 1, 0);
    b[0] = 0;
    for (int i = 1; i <= n; i++) b[i - 1] = static_cast<T>(i) * coefficients[i];
    // The derivative passes the same test as any new polynomial.
    if (m >= 1 && std::fabs(b[m]) <= ZERO_THRESHOLD) {
      failInWords("Error: coefficient of the highest order term is zero.\n");
    }
    visit(m, b);

    while (true) {
      negatedDivisionOf(a, n, b, m, q, next);
      int size = m;
      while (size > 0 && std::fabs(next[size - 1]) <= ZERO_THRESHOLD) size--;
      if (size == 0) break;
      T* spent = a;
      a = b;
      n = m;
      b = next;
      next = spent;
      m = size - 1;
      visit(m, b);
      if (size == 1) break;
    }
  }

  static bool isNegligible(const Complex<T>& z) {
    return std::fabs(z.real()) < ZERO_THRESHOLD && std::fabs(z.imag()) < ZERO_THRESHOLD;
  }

  // Whether the radicand of R = sqrt(alpha^2/4 - beta + y1) cancels to the
  // rounding noise of its terms. The resolvent root carries an error of a
  // few ulps, so R then comes out tiny but not negligible, and dividing by
  // it yields numbers that are not roots (x^4 - 5x^2 + 4 would give about
  // +-1.58 instead of +-1 and +-2).
  static bool radicandCancels(T radicand, T quarterAlphaSquared, T beta, T y1) {
    T scale = std::max({std::fabs(quarterAlphaSquared), std::fabs(beta), std::fabs(y1)});
    return std::fabs(radicand) <= 8 * static_cast<T>(ZERO_THRESHOLD) * scale;
  }

  void printList(const char* title, const NumberList& list) const {
    std::cout << title;
    for (int i = 0; i <= degree; i++) std::cout << list[i] << " ";
    std::cout << "]\n";
  }

  int degree;
  NumberList coefficients;
  NumberList originalCoefficients;
  NumberList roots;
};

#endif
