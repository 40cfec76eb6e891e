#ifndef TRACEFIT_SUPPORT_COORDINATES_H
#define TRACEFIT_SUPPORT_COORDINATES_H

// The points of a trace, x, y and z each, as the fit and the writers pass
// them between one another.

#include <array>
#include <vector>

using Coordinates = std::vector<std::array<double, 3>>;

#endif
