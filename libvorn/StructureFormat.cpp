#include "libvorn/StructureFormat.h"

#include <boost/filesystem.hpp>
#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "libvorn/FieldText.h"
#include "libvorn/exceptions/ParserError.h"

namespace vorn {

std::string formatName(StructureFormat format) {
  return format == StructureFormat::MMCIF ? "mmcif" : "pdb";
}

namespace {

// A header line of any length is looked at only up to here: a file whose
// first line is longer is no mmCIF file anyway.
constexpr std::streamsize FIRST_LINE_LIMIT = 1 << 16;

bool isGzipMagic(char first, char second) {
  return static_cast<unsigned char>(first) == 0x1f && static_cast<unsigned char>(second) == 0x8b;
}

// The first line that is neither blank nor a comment, without its leading
// blanks; empty when there is none.
std::string firstMeaningfulLine(std::istream& input) {
  std::string line;
  while (std::getline(input, line)) {
    if (line.size() > static_cast<size_t>(FIRST_LINE_LIMIT)) return "";
    size_t first = 0;
    while (first < line.size() && isBlank(line[first])) first++;
    if (first == line.size() || line[first] == '#') continue;
    return line.substr(first);
  }
  return "";
}

// A damaged stream only means that the file is not what it looks like; the
// reader chosen afterwards says what is wrong.
std::string firstMeaningfulLineOf(std::istream& input) {
  try {
    if (!startsWithGzipMagic(input)) return firstMeaningfulLine(input);
    return firstMeaningfulLine(*decompressing(input));
  } catch (const std::exception&) {
    return "";
  }
}

// No structure file compresses this well; a stream that decompresses to
// more is refused as soon as it has, before it fills the memory. The first
// bytes are let through whatever the ratio, as a short file's header may
// make it look better than it is.
constexpr std::streamsize EXPANSION_LIMIT = 1000;
constexpr std::streamsize EXPANSION_CHECKED_AFTER = 64 << 20;

// Counts the compressed bytes the decompressor has taken.
class CompressedCount : public boost::iostreams::multichar_input_filter {
 public:
  explicit CompressedCount(std::shared_ptr<std::streamsize> count) : count(std::move(count)) {}

  template <class Source>
  std::streamsize read(Source& source, char* bytes, std::streamsize wanted) {
    const std::streamsize got = boost::iostreams::read(source, bytes, wanted);
    if (got > 0) *count += got;
    return got;
  }

 private:
  std::shared_ptr<std::streamsize> count;
};

// Refuses the stream once its decompressed bytes outgrow the compressed
// ones by the limit.
class ExpansionLimit : public boost::iostreams::multichar_input_filter {
 public:
  ExpansionLimit(std::shared_ptr<const std::streamsize> compressed, std::string name)
      : compressed(std::move(compressed)), name(std::move(name)) {}

  template <class Source>
  std::streamsize read(Source& source, char* bytes, std::streamsize wanted) {
    const std::streamsize got = boost::iostreams::read(source, bytes, wanted);
    if (got > 0) produced += got;
    if (produced > EXPANSION_CHECKED_AFTER && produced / EXPANSION_LIMIT > *compressed) {
      throw ParserError("Compressed file expands to over " + std::to_string(EXPANSION_LIMIT) +
                            " times its size, which no structure file does",
                        name);
    }
    return got;
  }

 private:
  std::shared_ptr<const std::streamsize> compressed;
  std::string name;
  std::streamsize produced = 0;
};

// CIF's reserved words are case-insensitive: "DATA_1ABC" opens a data block
// as "data_1abc" does, and the mmCIF reader takes either.
StructureFormat formatOf(const std::string& firstLine) {
  static const std::string opening = "data_";
  if (firstLine.size() < opening.size()) return StructureFormat::PDB;
  for (size_t k = 0; k < opening.size(); k++) {
    if (std::tolower(static_cast<unsigned char>(firstLine[k])) != opening[k]) {
      return StructureFormat::PDB;
    }
  }
  return StructureFormat::MMCIF;
}

}  // namespace

// The first byte is peeked, which every stream allows; only a stream that
// starts like gzip is asked to go back after the second byte. One that
// cannot (a pipe) is taken for gzip on its first byte alone: no structure
// file in text starts with that control character, and the decompressor
// says so if the guess is wrong.
bool startsWithGzipMagic(std::istream& stream) {
  const int first = stream.peek();
  if (first == std::char_traits<char>::eof()) {
    stream.clear(stream.rdstate() & ~std::ios::eofbit & ~std::ios::failbit);
    return false;
  }
  if (static_cast<unsigned char>(first) != 0x1f) return false;
  const std::istream::pos_type start = stream.tellg();
  if (start == std::istream::pos_type(-1)) {
    stream.clear(stream.rdstate() & ~std::ios::failbit);
    return true;
  }
  char magic[2] = {0, 0};
  stream.read(magic, 2);
  const bool gzip = stream.gcount() == 2 && isGzipMagic(magic[0], magic[1]);
  stream.clear();
  stream.seekg(start);
  return gzip;
}

// Only a regular file is looked into: opening a named pipe or a device
// would wait for a writer that may never come.
StructureFormat detectStructureFormat(const std::string& path) {
  boost::system::error_code error;
  if (!boost::filesystem::is_regular_file(path, error)) return StructureFormat::PDB;
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file) return StructureFormat::PDB;
  return formatOf(firstMeaningfulLineOf(file));
}

StructureFormat detectStructureFormat(std::istream& input) {
  const std::istream::pos_type start = input.tellg();
  const StructureFormat format = formatOf(firstMeaningfulLineOf(input));
  input.clear();
  input.seekg(start);
  return format;
}

// The bytes are read before they are looked at, so that the stream need not
// be able to go back to its start.
std::string readDecompressed(std::istream& input, const std::string& name) {
  try {
    std::ostringstream content;
    content << input.rdbuf();
    if (input.bad()) throw ParserError("Failed to read file", name);
    std::string bytes = content.str();
    if (bytes.size() < 2 || !isGzipMagic(bytes[0], bytes[1])) return bytes;
    std::istringstream compressed(bytes);
    std::ostringstream decompressed;
    boost::iostreams::copy(*decompressing(compressed, name), decompressed);
    return decompressed.str();
  } catch (const boost::iostreams::gzip_error&) {
    throw ParserError("Damaged compressed file", name);
  } catch (const boost::iostreams::zlib_error&) {
    throw ParserError("Damaged compressed file", name);
  } catch (const std::ios_base::failure&) {
    throw ParserError("Failed to read file", name);
  }
}

std::unique_ptr<std::istream> decompressing(std::istream& input, const std::string& name) {
  auto compressed = std::make_shared<std::streamsize>(0);
  auto stream = std::make_unique<boost::iostreams::filtering_istream>();
  stream->push(ExpansionLimit(compressed, name));
  stream->push(boost::iostreams::gzip_decompressor(15, 4096));
  stream->push(CompressedCount(compressed));
  stream->push(input);
  return stream;
}

}  // namespace vorn
