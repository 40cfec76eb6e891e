/*
 * Hands out the embedded report files as strings, each call making a fresh copy from a generated
 * byte array and its size.
 */
#include "results/ReportAssets.h"

#include <cstddef>

// Defined in the sources that the build generates from the asset files.
extern const unsigned char VIEWER_LIBRARY[];
extern const std::size_t VIEWER_LIBRARY_SIZE;
extern const unsigned char VIEWER_LICENCE[];
extern const std::size_t VIEWER_LICENCE_SIZE;
extern const unsigned char REPORT_SCRIPT[];
extern const std::size_t REPORT_SCRIPT_SIZE;
extern const unsigned char REPORT_STYLE[];
extern const std::size_t REPORT_STYLE_SIZE;

namespace {

// The explicit size sets where the text ends, so the arrays need no terminating zero and a zero
// byte inside would not cut the text short.
std::string text(const unsigned char* bytes, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

std::string ReportAssets::viewerLibrary() { return text(VIEWER_LIBRARY, VIEWER_LIBRARY_SIZE); }
std::string ReportAssets::viewerLicence() { return text(VIEWER_LICENCE, VIEWER_LICENCE_SIZE); }
std::string ReportAssets::reportScript() { return text(REPORT_SCRIPT, REPORT_SCRIPT_SIZE); }
std::string ReportAssets::reportStyle() { return text(REPORT_STYLE, REPORT_STYLE_SIZE); }
