/*
 * Packs a result's content into bytes behind a short header and takes such bytes back only after a
 * chain of checks. opened() tests the mark, the length, the version and the digest, then parses,
 * then has isContent() walk the parsed value; each step relies on the ones before it. The
 * predicates nest from isContent() down to single fields and test a value's kind before looking
 * inside. Each refusal is a std::invalid_argument. sealed() and opened() have to agree on the
 * header's layout.
 */
#include "python/ResultState.h"

#include <cmath>
#include <stdexcept>
#include <vector>

using nlohmann::ordered_json;

namespace {

const std::string MAGIC = "tracefit";
constexpr size_t DIGEST_BYTES = 8;
// 8 is the length of MAGIC and 1 the version byte, which makes 17 in all; a longer mark would need
// this changed with it.
constexpr size_t HEADER_BYTES = 8 + 1 + DIGEST_BYTES;

[[noreturn]] void refuse(const char* reason) { throw std::invalid_argument(reason); }

std::string digestBytes(std::uint64_t digest) {
  std::string bytes;
  // Shifts rather than copies memory, so the order is the same on any machine: 0x0102 begins with
  // the bytes 02 01.
  for (size_t k = 0; k < DIGEST_BYTES; k++) bytes += static_cast<char>((digest >> (8 * k)) & 0xff);
  return bytes;
}

// The state of the first version was the content alone, a CBOR map whose
// first key was "version". Told by its first bytes, without parsing what
// may be any bytes at all.
bool isFirstVersion(const std::string& state) {
  const auto head = static_cast<unsigned char>(state.empty() ? 0 : state[0]);
  // A CBOR map of 1 to 23 pairs starts with 0xa1 to 0xb7, and 0x67 announces a text of seven
  // bytes, the length of "version". An empty state gets head 0 and stops there, as compare() from
  // position 1 would throw on it.
  return head >= 0xa1 && head <= 0xb7 && state.compare(1, 8, "\x67version") == 0;
}

bool isPoint(const ordered_json& point) {
  if (!point.is_array() || point.size() != 3) return false;
  for (const ordered_json& value : point) {
    if (!value.is_number()) return false;
  }
  return true;
}

bool isInteger(const ordered_json& object, const char* key) {
  // contains() must come first: operator[] on a const object is undefined for a missing key. It is
  // also false for a value that is no object.
  return object.contains(key) && object[key].is_number_integer();
}

bool isNumber(const ordered_json& object, const char* key) {
  return object.contains(key) && object[key].is_number();
}

bool isText(const ordered_json& object, const char* key) {
  return object.contains(key) && object[key].is_string();
}

bool isIntegerOrNull(const ordered_json& object, const char* key) {
  return object.contains(key) && (object[key].is_number_integer() || object[key].is_null());
}

bool isNumberOrNull(const ordered_json& object, const char* key) {
  return object.contains(key) && (object[key].is_number() || object[key].is_null());
}

bool isArray(const ordered_json& object, const char* key) {
  return object.contains(key) && object[key].is_array();
}

bool isAtom(const ordered_json& atom) {
  // deviation and segment may be null, for which traceColumn() puts in NaN or 0.
  return atom.is_object() && isText(atom, "chain") && isText(atom, "number") &&
         isText(atom, "icode") && isText(atom, "name") && isNumberOrNull(atom, "deviation") &&
         isIntegerOrNull(atom, "segment");
}

bool isSegment(const ordered_json& segment) {
  if (!segment.is_object() || !segment.contains("start") || !segment.contains("end")) return false;
  for (const char* key : {"number", "residues", "degree"}) {
    if (!isInteger(segment, key)) return false;
  }
  if (!isNumber(segment, "bits") || !isArray(segment, "control_points")) return false;
  for (const ordered_json& point : segment["control_points"]) {
    if (!isPoint(point)) return false;
  }
  return true;
}

bool isPiece(const ordered_json& piece) {
  if (!piece.is_object() || !isInteger(piece, "number") || !isArray(piece, "segments")) {
    return false;
  }
  for (const ordered_json& segment : piece["segments"]) {
    if (!isSegment(segment)) return false;
  }
  return true;
}

// What the result reads of its document: the figures, the segments of
// every piece and the entry of every atom.
bool isDocument(const ordered_json& document, size_t atoms) {
  if (!document.is_object()) return false;
  for (const char* key : {"max_degree", "residues", "segments"}) {
    if (!isInteger(document, key)) return false;
  }
  for (const char* key :
       {"null_bits", "null_bits_per_residue", "total_bits", "bits_per_residue", "cpu_seconds"}) {
    if (!isNumber(document, key)) return false;
  }
  if (!document.contains("split") || !document["split"].is_boolean()) return false;
  if (!isArray(document, "pieces") || !isArray(document, "trace")) return false;
  // Lets fromState() read label k and position k together.
  if (document["trace"].size() != atoms) return false;
  for (const ordered_json& atom : document["trace"]) {
    if (!isAtom(atom)) return false;
  }
  for (const ordered_json& piece : document["pieces"]) {
    if (!isPiece(piece)) return false;
  }
  return true;
}

bool isRange(const ordered_json& range) {
  if (!range.is_array() || range.size() != 5) return false;
  for (const ordered_json& value : range) {
    if (!value.is_string()) return false;
  }
  return range[0] == "helix" || range[0] == "strand";
}

bool isContent(const ordered_json& content) {
  if (!content.is_object() || !isText(content, "name") || !isArray(content, "coordinates") ||
      !isArray(content, "secondary_structure") || !content.contains("document")) {
    return false;
  }
  for (const ordered_json& point : content["coordinates"]) {
    if (!isPoint(point)) return false;
  }
  for (const ordered_json& range : content["secondary_structure"]) {
    if (!isRange(range)) return false;
  }
  return isDocument(content["document"], content["coordinates"].size());
}

}  // namespace

std::uint64_t ResultState::digestOf(const std::string& bytes) {
  std::uint64_t digest = 14695981039346656037ULL;
  // Read as unsigned char, so that a byte above 0x7f does not extend its sign into the upper bits;
  // the product wraps modulo 2^64, as unsigned arithmetic does.
  for (unsigned char byte : bytes) {
    digest ^= byte;
    digest *= 1099511628211ULL;
  }
  return digest;
}

std::string ResultState::sealed(const ordered_json& content) {
  const std::vector<std::uint8_t> cbor = ordered_json::to_cbor(content);
  const std::string body(cbor.begin(), cbor.end());
  return MAGIC + static_cast<char>(VERSION) + digestBytes(digestOf(body)) + body;
}

ordered_json ResultState::opened(const std::string& state) {
  // compare() clips to the state's length, so a shorter or empty state just differs.
  if (state.compare(0, MAGIC.size(), MAGIC) != 0) {
    if (isFirstVersion(state)) refuse("a saved result of another version of tracefit");
    refuse("not a saved tracefit result");
  }
  // Has to precede the reads below, since substr() throws when the state is shorter than the
  // header.
  if (state.size() < HEADER_BYTES) refuse("a damaged saved tracefit result: it is cut short");
  if (static_cast<std::uint8_t>(state[MAGIC.size()]) != VERSION) {
    refuse("a saved result of another version of tracefit");
  }
  const std::string body = state.substr(HEADER_BYTES);
  if (state.compare(MAGIC.size() + 1, DIGEST_BYTES, digestBytes(digestOf(body))) != 0) {
    refuse("a damaged saved tracefit result: its digest does not match");
  }
  ordered_json content;
  try {
    // true demands that the parser use up the whole body; false makes a syntax error a discarded
    // value, not an exception, and isContent() refuses that as no object.
    content = ordered_json::from_cbor(body, true, false);
  } catch (const nlohmann::json::exception&) {
    // A length beyond any container's, which the parser throws for.
    content = nullptr;
  }
  if (!isContent(content)) refuse("a damaged saved tracefit result: its content is malformed");
  return content;
}
