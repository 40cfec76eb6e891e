#ifndef TRACEFIT_CORE_CONFIDENTTRACE_H
#define TRACEFIT_CORE_CONFIDENTTRACE_H

#include <vector>

#include "libvorn/ProteinStructure.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"
#include "results/TraceResidue.h"

// The trace a run fits, taken from the structure read (which shows its
// C-alpha atoms): every atom or, with parameters.minPlddt, only those of
// residues whose confidence reaches it. A predicted model's low-confidence
// stretches are disordered; they are left out, and the residues after each
// are marked so that no piece runs across them. The structure then shows
// only the residues kept (every atom of them once the C-alpha selection is
// undone), so that the rebuilt structure and the viewer script name the
// trace the fit took. Records the stretches left out and where the
// confidence was read in `found`. Refuses a trace left with fewer than two
// atoms.
//
// The confidence column is judged before the minimum is applied, and each
// judgement noted in found.confidenceNotes: B-factors of a file that states
// an experimental method, or that run above 100, are no pLDDT and leave the
// trace whole unless parameters.forcePlddt; confidences of at most 1 are a
// 0-1 scale, to which a minimum above 1 is brought (divided by 100); a
// minimum of at most 1 over confidences that run higher is applied as given,
// with a note.
std::vector<TraceResidue> takeTrace(const Parameters& parameters, vorn::ProteinStructure& structure,
                                    InputFacts& found);

// The same for a trace already taken: leaves out the atoms below
// parameters.minPlddt, if it is set, marking the cuts; the structure is not
// touched.
std::vector<TraceResidue> confidentPart(const Parameters& parameters,
                                        std::vector<TraceResidue> trace, InputFacts& found);

#endif
