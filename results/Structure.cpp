/*
 * Holds one trace twice, as built and as moved, and passes the dumping and colouring to helper
 * classes. Successive calls of transform() add up in the moved copy, while the original stays as
 * the reference for the transformation check. The virtual methods give base behaviour: an empty
 * segmentation, and end points read as plain numbers.
 */
#include "results/Structure.h"

#include <boost/lexical_cast.hpp>

#include "libvorn/Geometry.h"
#include "results/DiagnosticFiles.h"

Structure::Structure() {}

Structure::Structure(const std::vector<vorn::Point<double>>& points)
    : originalCoordinates(points), coordinates(points) {}

Structure::~Structure() {}

Coordinates Structure::getCoordinates() const {
  Coordinates result;
  result.reserve(coordinates.size());
  for (const auto& p : coordinates) result.push_back({p.x(), p.y(), p.z()});
  return result;
}

std::vector<vorn::Point<double>> Structure::getCoordinatesPoints() const {
  return originalCoordinates;
}

void Structure::transform(const vorn::Matrix<double>& m) {
  for (auto& p : coordinates) {
    // The moved point is worked out in full before p is written, since each new coordinate can
    // depend on all three old ones.
    vorn::Point<double> q = vorn::geometry::transform(p, m);
    p.x(q.x());
    p.y(q.y());
    p.z(q.z());
  }
}

void Structure::printTransformation(const std::vector<vorn::Point<double>>& points,
                                    const vorn::Matrix<double>& m, const char* path) const {
  DiagnosticFiles::writeMoved(points, m, path);
}

void Structure::validateTransformation(const vorn::Matrix<double>& m) const {
  DiagnosticFiles::writeTransformationCheck(m, originalCoordinates, coordinates);
}

std::vector<IntegerColor> Structure::generateSegmentColors(int n) const {
  return SegmentPalette::timeSeeded(n);
}

Segmentation Structure::reconstruct(const std::string&, const std::string&, const CodeLengthMatrix&,
                                    const std::vector<OptimalFit>&, const std::vector<int>&,
                                    const std::string&, const vorn::Matrix<double>&) {
  return Segmentation();
}

std::pair<int, int> Structure::getEndPoints(const std::vector<std::string>& fields) {
  // Fields "5" and "12" give {4, 11}. The caller must pass at least two fields; text that is no
  // plain integer, such as "52A", makes lexical_cast throw.
  return {boost::lexical_cast<int>(fields[0]) - 1, boost::lexical_cast<int>(fields[1]) - 1};
}
