#include "results/CurveSampleBatch.h"

#include <algorithm>
#include <exception>

#include "results/CurveSampleWriter.h"
#include "support/WorkQueue.h"

namespace {

// Segments per thread in a batch: enough to keep every thread busy, few
// enough that a batch of texts (about 80 kB per segment) stays small, also
// with many threads.
constexpr int SEGMENTS_PER_THREAD = 16;
constexpr int SEGMENTS_AT_MOST = 128;

}  // namespace

CurveSampleBatch::CurveSampleBatch(const std::string& chainIdentifier,
                                   const std::vector<BezierCurve<double>>& curves,
                                   size_t firstCurve, int threads)
    : chainIdentifier(chainIdentifier),
      curves(curves),
      firstCurve(firstCurve),
      threads(std::max(1, threads)) {}

const std::string& CurveSampleBatch::samplesOf(int segment) {
  if (segment < batchStart || segment - batchStart >= static_cast<int>(texts.size())) {
    composeFrom(segment);
  }
  return texts[segment - batchStart];
}

void CurveSampleBatch::composeFrom(int segment) {
  const int available = static_cast<int>(curves.size() - firstCurve) - (segment - 1);
  const long long wanted = static_cast<long long>(threads) * SEGMENTS_PER_THREAD;
  const int count = std::max(
      1, std::min(available, static_cast<int>(std::min<long long>(wanted, SEGMENTS_AT_MOST))));
  batchStart = segment;
  texts.assign(count, std::string());
  // Each segment has a writer of its own, so that the threads share nothing
  // but the curves they read.
  std::vector<std::exception_ptr> failures = runOnThreads(count, threads, [&](size_t k) {
    const int s = segment + static_cast<int>(k);
    CurveSampleWriter writer(chainIdentifier);
    texts[k] = writer.samplesOf(s, curves[firstCurve + s - 1]);
  });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}
