#ifndef TRACEFIT_CURVES_BEZIERCURVE_H
#define TRACEFIT_CURVES_BEZIERCURVE_H

// A Bezier curve in three dimensions given by its control points P0 ... Pn:
// evaluation, the polynomial form of a coordinate, the unit tangent, the arc
// length, and the nearest curve points to a given point.

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "curves/Polynomial.h"
#include "libvorn/Geometry.h"
#include "libvorn/Plane.h"
#include "libvorn/Point.h"
#include "libvorn/SmallVector.h"
#include "libvorn/Vector.h"
#include "support/Numeric.h"
#include "support/Refusal.h"

template <typename T>
class BezierCurve {
 public:
  // Candidate parameters of the nearest-point search, held without a heap
  // allocation.
  typedef typename Polynomial<T>::NumberList Candidates;

  BezierCurve() : degree(0) {}
  explicit BezierCurve(const std::vector<vorn::Point<T>>& points)
      : BezierCurve(points.data(), static_cast<int>(points.size())) {}
  // The `count` control points from `points`; the curve keeps up to four of
  // them (a cubic) without a heap allocation.
  BezierCurve(const vorn::Point<T>* points, int count)
      : degree(count - 1), controlPoints(points, points + count) {
    computeBinomials();
    computeDifferences();
  }

  int getDegree() const { return degree; }
  vorn::Point<T> startPoint() const { return controlPoints[0]; }
  vorn::Point<T> endPoint() const { return controlPoints[degree]; }

  vorn::Point<T> getControlPoint(int i) const {
    if (i < 0 || i > degree) throw std::out_of_range("control point index out of bounds");
    return controlPoints[i];
  }

  // The Bernstein form with weights updated from one control point to the
  // next; the end parameters give the end points exactly. The binomial
  // coefficients, the same at every t, are computed once per curve.
  vorn::Point<T> getPoint(T t) const {
    if (t == 0) return controlPoints[0];
    if (t == 1) return controlPoints[degree];
    switch (degree) {
      case 1: return pointOfDegree<1>(t);
      case 2: return pointOfDegree<2>(t);
      case 3: return pointOfDegree<3>(t);
      default: return pointOfDegree<0>(t);
    }
  }

  // n + 1 parameters from 0 to 1, the inner ones by repeated addition.
  std::vector<T> generateEquallySpacedParameters(int n) const {
    std::vector<T> parameters(n + 1);
    const T step = static_cast<T>(1) / n;
    T sum = 0;
    for (int i = 1; i < n; i++) {
      sum += step;
      parameters[i] = sum;
    }
    parameters[0] = 0;
    parameters[n] = 1;
    return parameters;
  }

  // One coordinate (0 x, 1 y, 2 z) as a polynomial in t. A vanishing top
  // coefficient (a curve of lower degree in truth) is replaced by 10 * 2^-52
  // so that the polynomial and its derivative remain valid.
  Polynomial<T> expressAsPolynomial(int coordinate) const {
    if (degree < 1 || degree > 3)
      throw std::invalid_argument("unsupported degree of Bezier polynomial");
    if (coordinate < 0 || coordinate > 2) throw std::out_of_range("invalid coordinate index");
    std::vector<T> p;
    for (const vorn::Point<T>& point : controlPoints) p.push_back(coordinateOf(point, coordinate));
    std::vector<T> c;
    if (degree == 1) {
      c = {p[0], p[1] - p[0]};
    } else if (degree == 2) {
      c = {p[0], 2 * (p[1] - p[0]), p[2] - 2 * p[1] + p[0]};
    } else {
      c = {p[0], 3 * (p[1] - p[0]), 3 * (p[0] - 2 * p[1] + p[2]),
           p[3] - 3 * p[2] + 3 * p[1] - p[0]};
    }
    if (std::fabs(c.back()) <= ZERO_THRESHOLD) c.back() = static_cast<T>(2.220446049250313e-15);
    return Polynomial<T>(c);
  }

  // B'(t) / n normalised. Throws length_error where the derivative vanishes
  // or the degree is not 1 to 3.
  vorn::Vector<T> tangentVector(T t) const {
    vorn::Vector<T> d;
    vorn::Point<T> direction;
    if (derivativeDirection(t, direction)) d = direction.positionVector();
    d.normalize();
    return d;
  }

  // Arc length by a right-endpoint sum over 1000 steps.
  T length() const {
    const Polynomial<T> dx = expressAsPolynomial(0).derivative();
    const Polynomial<T> dy = expressAsPolynomial(1).derivative();
    const Polynomial<T> dz = expressAsPolynomial(2).derivative();
    const T h = static_cast<T>(0.001);
    T sum = 0;
    T t = static_cast<T>(0.001);
    for (int step = 0; step < 1000; step++) {
      T x = dx.value(t) * h;
      T y = dy.value(t) * h;
      T z = dz.value(t) * h;
      sum += std::sqrt(x * x + y * y + z * z);
      t += static_cast<T>(0.001);
    }
    return sum;
  }

  // Every real t at which (B(t) - P) . B'(t) vanishes (the foot of the
  // perpendicular for a line), unsorted and not limited to [0, 1].
  std::vector<T> project(const vorn::Point<T>& P) const {
    Candidates candidates;
    project(P, candidates);
    return candidates.toVector();
  }

  // The same into a list that needs no heap allocation.
  void project(const vorn::Point<T>& P, Candidates& candidates) const {
    const ControlPoints& Q = controlPoints;
    candidates.clear();
    if (degree == 1) {
      vorn::Point<T> direction = Q[1] - Q[0];
      candidates.push_back(((P - Q[0]) * direction) / (direction * direction));
      return;
    }
    Candidates c;
    stationarityPolynomial(P, c);
    stationaryParameters(c, candidates);
  }

  // nearestParameter(reference, candidates, nearest) on the candidates that
  // project(P) gives, with less work. A cubic curve's quintic yields its
  // bisection root first, and its later roots, those of the deflated
  // quartic, stand only if its Sturm count is not 1. The count is taken
  // first: when it is 1 the bisection root is the only candidate, and the
  // closed form of the quartic, which costs more than the count, is not
  // needed at all.
  T nearestStationaryParameter(const vorn::Point<T>& P, const vorn::Point<T>& reference,
                               vorn::Point<T>& nearest) const {
    Candidates candidates;
    if (degree != 3) {
      project(P, candidates);
      return nearestParameter(reference, candidates, nearest);
    }
    Candidates c;
    stationarityPolynomial(P, c);
    Polynomial<T>::dropNegligibleTop(c);
    if (c.size() != 6) {
      stationaryParameters(c, candidates);
      return nearestParameter(reference, candidates, nearest);
    }
    const T root = Polynomial<T>::quinticBisectionRoot(c.data());
    candidates.push_back(root);
    if (!Polynomial<T>::hasSingleRealRoot(c.data(), c.data())) {
      Polynomial<T>::deflatedQuarticRoots(c.data(), root, candidates);
    }
    return nearestCandidate(reference, candidates, &nearest);
  }

  // The curve point nearest to P among the candidates in [0, 1] (all of them
  // when none lies there); the earlier candidate wins a tie. Candidates must
  // not be empty.
  vorn::Point<T> nearestPoint(const vorn::Point<T>& P, const std::vector<T>& candidates) const {
    return getPoint(nearestCandidate(P, candidates));
  }

  // The candidate whose curve point lies nearest to the curve point at s,
  // which keeps consecutive points of a trace on one branch of the curve.
  T nearestPoint(T s, const std::vector<T>& candidates) const {
    return nearestCandidate(getPoint(s), candidates);
  }

  // nearestPoint(s, candidates) for the list that project fills.
  T nearestParameter(T s, const Candidates& candidates) const {
    return nearestCandidate(getPoint(s), candidates);
  }

  // The same, given the curve point at s (reference); the curve point at
  // the chosen parameter is stored in nearest. A trace walks along the
  // curve, so both points are at hand from the neighbouring steps.
  T nearestParameter(const vorn::Point<T>& reference, const Candidates& candidates,
                     vorn::Point<T>& nearest) const {
    return nearestCandidate(reference, candidates, &nearest);
  }

  // |P - B(t)|, signed by the side of P relative to the plane through B(t)
  // spanned by v and the tangent at t (0 within the machine epsilon of it).
  // A v parallel to the tangent throws length_error.
  T signedDistance(const vorn::Point<T>& P, T t, const vorn::Vector<T>& v) const {
    return signedDistance(P, t, getPoint(t), v);
  }

  // The same, given Q = getPoint(t). For a v of three elements the plane is
  // not built as a vorn::Plane: its normal and the side of P are worked out
  // on plain numbers by the same operations (point plus vector, cross
  // product, normalisation, dot product), as this runs for every point of
  // every fit.
  T signedDistance(const vorn::Point<T>& P, T t, const vorn::Point<T>& Q,
                   const vorn::Vector<T>& v) const {
    if (v.size() != 3) {
      vorn::Plane<T> plane(Q, v, tangentVector(t));
      return static_cast<int>(plane.orientation(P)) * vorn::geometry::distance(P, Q);
    }
    vorn::Point<T> direction;
    if (!derivativeDirection(t, direction)) {
      throw std::length_error("Cannot normalize a zero vector!");
    }
    const std::array<T, 3>& q = Q.coordinates();
    const std::array<T, 3>& p = P.coordinates();
    T tangent[3] = {direction.x(), direction.y(), direction.z()};
    normalizeThree(tangent);
    // Plane(Q, v, tangent): B = Q + v, C = Q + tangent, normal along
    // (B - Q) x (C - Q).
    T alongV[3];
    T alongTangent[3];
    for (int i = 0; i < 3; i++) {
      alongV[i] = (q[i] + v[i]) - q[i];
      alongTangent[i] = (q[i] + tangent[i]) - q[i];
    }
    T normal[3] = {alongV[1] * alongTangent[2] - alongV[2] * alongTangent[1],
                   alongV[2] * alongTangent[0] - alongV[0] * alongTangent[2],
                   alongV[0] * alongTangent[1] - alongV[1] * alongTangent[0]};
    return sideOf(p, q, normal) * vorn::geometry::distance(P, Q);
  }

  // |signedDistance(P, t, Q, v)|, refusing what it refuses, for callers to
  // whom the side makes no difference (a length of squares). Where the side
  // is plainly not in doubt, the plane through Q is not built: the
  // derivative is not normalised, and the angles that keep the answer far
  // from the dead band and the refusals are tested on squares.
  T unsignedDistance(const vorn::Point<T>& P, T t, const vorn::Point<T>& Q,
                     const vorn::Vector<T>& v) const {
    if constexpr (std::is_same<T, double>::value) {
      vorn::Point<T> direction;
      if (v.size() == 3 && derivativeDirection(t, direction) && sideIsPlain(P, Q, v, direction)) {
        return vorn::geometry::distance(P, Q);
      }
    }
    return std::fabs(signedDistance(P, t, Q, v));
  }

 private:
  typedef typename std::conditional<std::is_same<T, long double>::value, long double, double>::type
      Accumulator;

  // getPoint inside (0, 1); the degree is Degree when that is not 0, so
  // that the loops of the usual degrees unroll.
  template <int Degree>
  vorn::Point<T> pointOfDegree(T t) const {
    const int n = Degree != 0 ? Degree : degree;
    T s = 1;
    for (int i = 0; i < n; i++) s *= 1 - t;
    vorn::Point<T> result = controlPoints[0] * s;
    T power = 1;
    for (int i = 1; i <= n; i++) {
      power = power * t;
      s = s / (1 - t);
      result += controlPoints[i] * (binomials[i] * power * s);
    }
    return result;
  }

  // C(n, i) for i = 0 .. n, by the running product of getPoint's weights.
  void computeBinomials() {
    binomials.assign(degree < 0 ? 0 : degree + 1, T(0));
    if (degree < 0) return;
    T binomial = 1;
    binomials[0] = binomial;
    for (int i = 1; i <= degree; i++) {
      binomial = binomial * (degree + 1 - i) / i;
      binomials[i] = binomial;
    }
  }

  // The sums of control points that the derivative and the stationarity
  // polynomial use at every parameter, made once per curve.
  void computeDifferences() {
    const ControlPoints& P = controlPoints;
    Differences& d = differences;
    if (degree < 1 || degree > 3) return;
    d.first = P[1] - P[0];
    if (degree == 1) return;
    d.second = P[0] - P[1] * 2 + P[2];
    if (degree == 2) {
      const vorn::Point<T>& A = d.second;
      const vorn::Point<T>& B = d.first;
      d.stationaryTerms[1] = 2 * (B * B);
      d.stationaryTerms[2] = 3 * (A * B);
      d.stationaryTerms[3] = A * A;
      return;
    }
    d.third = P[1] * 3 - P[0] - P[2] * 3 + P[3];
    d.cubic = P[1] * 3 - P[2] * 3 + P[3] - P[0];
    const vorn::Point<T>& A = d.cubic;
    const vorn::Point<T>& B = d.second;
    const vorn::Point<T>& C = d.first;
    d.stationaryTerms[1] = 3 * (C * C);
    d.stationaryTerms[2] = 9 * (C * B);
    d.stationaryTerms[3] = 6 * (B * B) + 4 * (C * A);
    d.stationaryTerms[4] = 5 * (A * B);
    d.stationaryTerms[5] = A * A;
  }

  // B'(t) / n, unnormalised, as a point; false for a degree other than 1
  // to 3.
  bool derivativeDirection(T t, vorn::Point<T>& d) const {
    const Differences& D = differences;
    if (degree == 1) {
      d = D.first;
    } else if (degree == 2) {
      d = D.first + D.second * t;
    } else if (degree == 3) {
      d = D.first + D.second * (2 * t) + D.third * (t * t);
    } else {
      return false;
    }
    return true;
  }

  // vorn::Vector::normalize on three numbers: the length summed in double
  // (long double for long double), the same refusal of a zero length.
  static void normalizeThree(T (&v)[3]) {
    Accumulator sum = 0;
    for (int i = 0; i < 3; i++) {
      Accumulator x = v[i];
      sum += x * x;
    }
    double length = std::sqrt(static_cast<double>(sum));
    if (std::fabs(length) <= vorn::VECTOR_ZERO_LENGTH) {
      throw std::length_error("Normalizing a vector of zero length!");
    }
    for (int i = 0; i < 3; i++) v[i] /= length;
  }

  // Plane::orientation of p for the plane through q with the normal along
  // n (normalised as normalizeThree does it): 1, -1, or 0 within the machine
  // epsilon of T. The side is nearly always far from that dead band: the
  // product with n before it is normalised then settles it, and only a
  // side within the rounding of both forms of the band's edge is worked out
  // as the normalised form gives it.
  static int sideOf(const std::array<T, 3>& p, const std::array<T, 3>& q, T (&n)[3]) {
    Accumulator sum = 0;
    for (int i = 0; i < 3; i++) {
      Accumulator x = n[i];
      sum += x * x;
    }
    const double length = std::sqrt(static_cast<double>(sum));
    if (std::fabs(length) <= vorn::VECTOR_ZERO_LENGTH) {
      throw std::length_error("Normalizing a vector of zero length!");
    }
    const T epsilon = std::numeric_limits<T>::epsilon();
    if constexpr (std::is_same<T, double>::value) {
      double raw = 0;
      double magnitude = 0;
      for (int i = 0; i < 3; i++) {
        raw += (p[i] - q[i]) * n[i];
        magnitude += std::fabs(p[i] - q[i]) * std::fabs(n[i]);
      }
      // Both sums are within a few units in the last place of magnitude
      // of the exact one; 64 of them leave room to spare.
      const double doubt = 64 * epsilon * magnitude;
      const double edge = epsilon * length;
      if (std::fabs(raw) > edge + doubt) return raw < 0 ? -1 : 1;
      if (std::fabs(raw) + doubt < edge) return 0;
    }
    for (int i = 0; i < 3; i++) n[i] /= length;
    T side = 0;
    for (int i = 0; i < 3; i++) side += (p[i] - q[i]) * n[i];
    if (std::fabs(side) < epsilon) return 0;
    return side < 0 ? -1 : 1;
  }

  // Whether signedDistance(P, t, Q, v), with the derivative at t along
  // `direction`, certainly throws nothing and puts P outside the dead band
  // of the side test. signedDistance builds the plane's normal from v and
  // the unit tangent moved to Q and back, which turns the normal by at most
  // about 2.2e-16 |Q| / sin(v, tangent); with |Q| below 1e5, the sine above
  // 1e-3 and P - Q at least 1e-4 radians off the plane, that turn is below
  // a ten-thousandth of the angle, the normal is far from zero length and
  // the side of P is at least about 1e-13, far above the band's 2.2e-16.
  // Every test fails on a NaN.
  static bool sideIsPlain(const vorn::Point<T>& P, const vorn::Point<T>& Q,
                          const vorn::Vector<T>& v, const vorn::Point<T>& direction) {
    const std::array<T, 3>& q = Q.coordinates();
    const std::array<T, 3>& p = P.coordinates();
    const T d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const T dir[3] = {direction.x(), direction.y(), direction.z()};
    const T cross[3] = {v[1] * dir[2] - v[2] * dir[1], v[2] * dir[0] - v[0] * dir[2],
                        v[0] * dir[1] - v[1] * dir[0]};
    const T directionSquares = dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2];
    const T crossSquares = cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2];
    const T offsetSquares = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const T raw = d[0] * cross[0] + d[1] * cross[1] + d[2] * cross[2];
    constexpr T farthest = 1e5;
    return std::fabs(q[0]) < farthest && std::fabs(q[1]) < farthest && std::fabs(q[2]) < farthest &&
           directionSquares > 1e-20 && directionSquares < 1e200 &&
           crossSquares > 1e-6 * directionSquares && offsetSquares > 1e-18 &&
           offsetSquares < 1e10 && raw * raw > 1e-8 * offsetSquares * crossSquares;
  }

  static T coordinateOf(const vorn::Point<T>& p, int coordinate) {
    if (coordinate == 0) return p.x();
    if (coordinate == 1) return p.y();
    return p.z();
  }

  // The coefficients of (B(t) - P) . B'(t), whose roots are the parameters
  // of the curve points nearest to and farthest from P.
  // With A = P0 - 2 P1 + P2 and B = P1 - P0, C = P0 - P for a quadratic:
  // {B.C, 2 B.B + A.C, 3 A.B, A.A}. With A = 3 P1 - 3 P2 + P3 - P0,
  // B = P0 - 2 P1 + P2, C = P1 - P0 and D = P0 - P for a cubic:
  // {C.D, 2 D.B + 3 C.C, 9 C.B + D.A, 6 B.B + 4 C.A, 5 A.B, A.A}. The terms
  // without P are the curve's own (stationaryTerms).
  void stationarityPolynomial(const vorn::Point<T>& P, Candidates& c) const {
    const Differences& d = differences;
    const vorn::Point<T> offset = controlPoints[0] - P;
    // Written in place: this runs for every point of every fit.
    if (degree == 2) {
      c.resize(4);
      c[0] = d.first * offset;
      c[1] = d.stationaryTerms[1] + d.second * offset;
      c[2] = d.stationaryTerms[2];
      c[3] = d.stationaryTerms[3];
    } else if (degree == 3) {
      c.resize(6);
      c[0] = d.first * offset;
      c[1] = 2 * (offset * d.second) + d.stationaryTerms[1];
      c[2] = d.stationaryTerms[2] + offset * d.cubic;
      c[3] = d.stationaryTerms[3];
      c[4] = d.stationaryTerms[4];
      c[5] = d.stationaryTerms[5];
    } else {
      throw std::invalid_argument("degree of Bezier curve " + std::to_string(degree) +
                                  " not supported");
    }
  }

  // The real roots of the stationarity polynomial c. Its top coefficients
  // can vanish up to rounding (a quadratic whose middle control point is the
  // midpoint of its ends has A . A = 0): it is then of lower degree in truth
  // and is solved as such. Should no stationary point remain (a curve that
  // collapses to a point), the ends of the curve are the candidates.
  static void stationaryParameters(Candidates& c, Candidates& roots) {
    Polynomial<T>::dropNegligibleTop(c);
    roots.clear();
    if (c.size() >= 2) Polynomial<T>::realRootsOf(c, roots);
    if (roots.empty()) roots = {0, 1};
  }

  // The candidates in [0, 1] are considered, in their order, or all of them
  // when none lies there; a later one wins only when strictly nearer. The
  // curve point of the winner goes to nearest when asked for.
  template <class List>
  T nearestCandidate(const vorn::Point<T>& reference, const List& candidates,
                     vorn::Point<T>* nearest = nullptr) const {
    // One candidate, the usual case, is considered whether in range or not.
    if (candidates.size() == 1) {
      const T only = *candidates.begin();
      if (nearest != nullptr) *nearest = getPoint(only);
      return only;
    }
    bool anyInRange = false;
    for (T t : candidates) {
      if (t >= 0 && t <= 1) anyInRange = true;
    }
    // The first candidate considered is taken without a distance; its
    // distance is worked out only when a second one is there to compare.
    bool found = false;
    bool measured = false;
    T best = 0;
    T bestDistance = 0;
    vorn::Point<T> bestPoint;
    for (T t : candidates) {
      if (anyInRange && !(t >= 0 && t <= 1)) continue;
      vorn::Point<T> onCurve = getPoint(t);
      if (!found) {
        best = t;
        bestPoint = onCurve;
        found = true;
        continue;
      }
      if (!measured) {
        bestDistance = vorn::geometry::distance(reference, bestPoint);
        measured = true;
      }
      T d = vorn::geometry::distance(reference, onCurve);
      if (d < bestDistance) {
        best = t;
        bestDistance = d;
        bestPoint = onCurve;
      }
    }
    if (nearest != nullptr) *nearest = found ? bestPoint : getPoint(best);
    return best;
  }

  struct Differences {
    vorn::Point<T> first;   // P1 - P0
    vorn::Point<T> second;  // P0 - 2 P1 + P2
    vorn::Point<T> third;   // 3 P1 - P0 - 3 P2 + P3, the derivative's order
    vorn::Point<T> cubic;   // 3 P1 - 3 P2 + P3 - P0, the stationarity's order
    T stationaryTerms[6] = {};
  };

  typedef vorn::SmallVector<vorn::Point<T>, 4> ControlPoints;

  int degree;
  ControlPoints controlPoints;
  // C(n, i), the weights of getPoint.
  typename Polynomial<T>::NumberList binomials;
  Differences differences;
};

#endif
