#ifndef TRACEFIT_TESTS_HELPERS_GZIPPED_H
#define TRACEFIT_TESTS_HELPERS_GZIPPED_H

// Text compressed as a ".gz" structure file holds it, for reading from
// memory or writing to a file.

#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string gzipped(const std::string& text) {
  std::ostringstream packed;
  boost::iostreams::filtering_ostream compressor;
  compressor.push(boost::iostreams::gzip_compressor());
  compressor.push(packed);
  compressor << text;
  compressor.reset();
  return packed.str();
}

}  // namespace testing_support

#endif
