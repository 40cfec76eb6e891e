#include "segmentation/PieceFitter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <numeric>
#include <thread>

#include "results/Structure.h"
#include "segmentation/StandardForm.h"

PieceFitter::PieceFitter(const Parameters& parameters,
                         const std::vector<vorn::Point<double>>& trace)
    : parameters(parameters), trace(trace) {}

PieceFit PieceFitter::fit(const TracePiece& piece) const {
  if (!piece.isFittable()) return PieceFit(piece);
  Structure points(std::vector<vorn::Point<double>>(trace.begin() + piece.getFirst(),
                                                    trace.begin() + piece.getLast() + 1));
  Parameters own = parameters;
  StandardForm form(own, &points, StandardForm::Reporting::None);
  return form.fitPiece(piece);
}

namespace {

// The largest pieces first, so that no thread is left with a long piece
// while the others have finished.
std::vector<size_t> largestFirst(const std::vector<TracePiece>& pieces) {
  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&pieces](size_t a, size_t b) { return pieces[a].size() > pieces[b].size(); });
  return order;
}

}  // namespace

std::vector<PieceFit> PieceFitter::fitAll(const std::vector<TracePiece>& pieces,
                                          int threads) const {
  std::vector<PieceFit> fits;
  for (const TracePiece& piece : pieces) fits.emplace_back(piece);
  std::vector<size_t> order = largestFirst(pieces);
  std::atomic<size_t> next{0};
  std::vector<std::exception_ptr> failures(pieces.size());
  // Each worker writes only the slots of the pieces it took.
  auto work = [&]() {
    for (size_t k = next++; k < order.size(); k = next++) {
      try {
        fits[order[k]] = fit(pieces[order[k]]);
      } catch (...) {
        failures[order[k]] = std::current_exception();
      }
    }
  };
  size_t workers = std::min<size_t>(std::max(threads, 1), pieces.size());
  std::vector<std::thread> running;
  for (size_t k = 1; k < workers; k++) running.emplace_back(work);
  work();
  for (std::thread& thread : running) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return fits;
}
