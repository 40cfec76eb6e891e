#ifndef TRACEFIT_TESTS_HELPERS_WITHOUTTIMES_H
#define TRACEFIT_TESTS_HELPERS_WITHOUTTIMES_H

// A JSON result with every CPU time, the one figure that changes from run to
// run, set to 0, at whatever depth it stands: results of the same trace then
// compare whole.

namespace testing_support {

template <class Json>
Json withoutTimes(Json document) {
  if (document.is_object()) {
    for (auto& [key, value] : document.items()) {
      value = key == "cpu_seconds" ? Json(0) : withoutTimes(value);
    }
  } else if (document.is_array()) {
    for (auto& value : document) value = withoutTimes(value);
  }
  return document;
}

}  // namespace testing_support

#endif
