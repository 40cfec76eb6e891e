#ifndef TRACEFIT_SUPPORT_STRUCTURENAME_H
#define TRACEFIT_SUPPORT_STRUCTURENAME_H

#include <string>

// The structure name that names every output file: the text between the
// last "/" and the first "." of the path, or the whole last component when
// the first "." lies before the last "/" (or there is none).
std::string extractName(const std::string& path);

#endif
