#ifndef TRACEFIT_SEGMENTATION_CODELENGTHSEARCH_H
#define TRACEFIT_SEGMENTATION_CODELENGTHSEARCH_H

#include <limits>
#include <vector>

#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/FitObserver.h"
#include "segmentation/FitOptions.h"
#include "segmentation/OptimalFit.h"
#include "segmentation/Segment.h"
#include "support/Coordinates.h"

class ColumnSchedule;

// Prices the stretches of a canonical trace: fills a code-length matrix with
// the linear model or the best of the requested Bezier fits, and fits the
// stretches of a chosen segmentation again for their curves.
class CodeLengthSearch {
 public:
  // The canonical trace, the options (the counts of intermediate control
  // points to try, verbosity) and the bounding-box volume of the trace.
  CodeLengthSearch(const Coordinates& coordinates, const FitOptions& options, double volume);

  // The matrix that the Bezier fit (bezier) or the linear model fills.
  CodeLengthMatrix emptyMatrix(bool bezier) const;

  // The stretch start .. end, holding a copy of its points; refuses an end
  // before the start or beyond the trace.
  Segment segment(unsigned start, unsigned end) const;

  // The best of the requested Bezier fits of a stretch, each of which may be
  // abandoned at `abandonAt` bits (see Segment::fitBezierCurve); false when
  // no candidate was priced or every one was abandoned.
  bool bestBezierFit(Segment& segment, OptimalFit& best,
                     double abandonAt = std::numeric_limits<double>::infinity()) const;

  // Every stretch of the linear model; a line "Segment: i j" each.
  void fillLinear(CodeLengthMatrix& matrix, FitObserver& observer) const;
  // The Bezier stretches of at most options.maxSegmentLength points that start at
  // residue i; a verbose search shows each entry.
  void fillBezierRow(CodeLengthMatrix& matrix, int i, FitObserver& observer) const;
  // Every Bezier stretch, handed to the observer once filled when verbose.
  void fillBezier(CodeLengthMatrix& matrix, FitObserver& observer) const;
  // Fills the Bezier matrix only as far as the shortest segmentation needs
  // it, which it then finds exactly as from the whole matrix: stretches are
  // taken by their last residue, and a fit is abandoned once the total of
  // a segmentation through it is known to exceed one already found. The
  // entries of such stretches may stay unfitted or hold more than their own
  // length; those of every stretch that can be chosen are exact.
  //
  // On more than one thread each thread takes the next column left; a stretch
  // whose start is not settled yet is fitted without the bound, and a
  // thread waits only when it runs more than a few columns ahead. The order and the bounds only
  // change how many fits are abandoned, never the exact entries nor the segmentation. Returns the
  // CPU seconds spent on threads other than the calling one.
  double fillForSegmentation(CodeLengthMatrix& matrix, int threads = 1) const;

  // The shortest segmentation of the filled matrix; a verbose search shows
  // its total and bits per residue.
  SegmentationResult shortestSegmentation(const CodeLengthMatrix& matrix,
                                          FitObserver& observer) const;

  // Only the message lengths of the stretches are kept while the matrix is
  // filled; the fits of the few chosen stretches are made again, identically.
  std::vector<OptimalFit> refitChosenStretches(const std::vector<int>& boundaries) const;

 private:
  // The stretch start .. end (valid indices), read in place from the trace
  // with the step lengths of this search: for fits within the search.
  Segment inPlace(int start, int end) const;
  // The stretch i .. j of column j, fitted with the abandonment bound of
  // the column so far; lowers bestTotal to its total when shorter and then
  // returns true.
  bool fitForSegmentation(CodeLengthMatrix& matrix, int i, int j, double shortestBefore,
                          double& bestTotal) const;
  // The stretches of column j whose start is settled, those up to
  // lastSettled; shortest[i] is the shortest total for residues 0 .. i.
  // Returns the start of the stretch that lowered bestTotal last, or -1.
  int fitSettledStarts(CodeLengthMatrix& matrix, int j, int lastSettled, int lastBestStart,
                       const std::vector<double>& shortest, double& bestTotal) const;
  // Throws FitStopped when the caller asks the fit to stop.
  void stopIfRequested() const;
  // The fill for the shortest segmentation, column after column.
  void fillSerially(CodeLengthMatrix& matrix) const;
  // The same fill on several threads; returns the CPU seconds of the
  // threads other than the calling one.
  double fillOnThreads(CodeLengthMatrix& matrix, int threads) const;
  // One thread's share: the columns it takes, until none is left.
  void fillColumnsAsTaken(CodeLengthMatrix& matrix, ColumnSchedule& schedule) const;
  // Column j on a thread; returns its best start.
  int fillTakenColumn(CodeLengthMatrix& matrix, ColumnSchedule& schedule, int j,
                      int lastBestStart) const;

  const Coordinates& coordinates;
  FitOptions options;
  double volume;
  // The distance from each residue to the one before it, shared by every
  // stretch that holds both.
  std::vector<double> stepLengths;
};

#endif
