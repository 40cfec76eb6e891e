#ifndef TRACEFIT_RESULTS_CURVESAMPLEBATCH_H
#define TRACEFIT_RESULTS_CURVESAMPLEBATCH_H

#include <cstddef>
#include <string>
#include <vector>

#include "curves/BezierCurve.h"

// The sample records (CurveSampleWriter) of a run of curves, composed a
// batch of segments at a time on several threads and handed out in order.
// A long trace has millions of samples: composing them is most of the time
// spent writing the rebuilt structure, and each segment's lines depend on
// its curve alone. A batch at a time keeps the memory small.
class CurveSampleBatch {
 public:
  // Segment s (from 1) is curves[firstCurve + s - 1].
  CurveSampleBatch(const std::string& chainIdentifier,
                   const std::vector<BezierCurve<double>>& curves, size_t firstCurve, int threads);

  // The records of segment s; segments are asked for in increasing order.
  const std::string& samplesOf(int segment);

 private:
  void composeFrom(int segment);

  std::string chainIdentifier;
  const std::vector<BezierCurve<double>>& curves;
  size_t firstCurve;
  int threads;
  // Segments batchStart .. batchStart + texts.size() - 1.
  int batchStart = 0;
  std::vector<std::string> texts;
};

#endif
