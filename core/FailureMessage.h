#ifndef TRACEFIT_CORE_FAILUREMESSAGE_H
#define TRACEFIT_CORE_FAILUREMESSAGE_H

#include <string>

#include "support/Refusal.h"

// The exception being handled (call it only inside a catch block), which
// ended a run on the structure file at the path, as a refusal: a refusal as
// it is; a reader's error as an unreadable input, one line naming the file
// and the reason; anything else as a fault naming the file. File names and
// reasons are shown printable.
Refusal refusalOfFailure(const std::string& path);

#endif
