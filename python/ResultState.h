#ifndef TRACEFIT_PYTHON_RESULTSTATE_H
#define TRACEFIT_PYTHON_RESULTSTATE_H

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// The bytes that pickle keeps of a result: "tracefit", the version of the
// layout (one byte), the 64-bit FNV-1a digest of the content (eight bytes,
// least significant first) and the content, one CBOR map. CBOR keeps every
// double exactly and every label byte for byte, even one that is not UTF-8.
//
// The content holds the result's JSON document, the name of its input, the
// C-alpha positions and the helices and strands of the file read. A state
// is taken back only when its digest matches (so that bytes damaged on the
// way are refused, not restored as another result) and its content has the
// shape that the result reads (so that no state, however made, can make a
// result that fails later).
class ResultState {
 public:
  static constexpr std::uint8_t VERSION = 2;

  // The state of the content.
  static std::string sealed(const nlohmann::ordered_json& content);
  // The content of a state; throws std::invalid_argument, saying why, for
  // bytes that are not a state of this version or whose content is damaged.
  static nlohmann::ordered_json opened(const std::string& state);

  static std::uint64_t digestOf(const std::string& bytes);
};

#endif
