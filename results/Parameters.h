#ifndef TRACEFIT_RESULTS_PARAMETERS_H
#define TRACEFIT_RESULTS_PARAMETERS_H

#include "results/OutputOptions.h"
#include "results/ReadingOptions.h"
#include "segmentation/FitOptions.h"

// Everything the run of one structure is asked, copied by value into every
// stage that reads it: what the fit is to do, what is read, and what is
// written where.
struct Parameters : FitOptions, ReadingOptions, OutputOptions {};

#endif
