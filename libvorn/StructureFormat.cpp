#include "libvorn/StructureFormat.h"

#include <boost/filesystem.hpp>
#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <fstream>
#include <sstream>

#include "libvorn/exceptions/ParserError.h"

namespace vorn {

namespace {

// A header line of any length is looked at only up to here: a file whose
// first line is longer is no mmCIF file anyway.
constexpr std::streamsize FIRST_LINE_LIMIT = 1 << 16;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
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
std::string firstMeaningfulLineOf(std::ifstream& file) {
  try {
    if (!startsWithGzipMagic(file)) return firstMeaningfulLine(file);
    boost::iostreams::filtering_istream decompressed;
    decompressed.push(boost::iostreams::gzip_decompressor(15, 4096));
    decompressed.push(file);
    return firstMeaningfulLine(decompressed);
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace

bool startsWithGzipMagic(std::istream& stream) {
  const std::istream::pos_type start = stream.tellg();
  char magic[2] = {0, 0};
  stream.read(magic, 2);
  const bool gzip = stream.gcount() == 2 && static_cast<unsigned char>(magic[0]) == 0x1f &&
                    static_cast<unsigned char>(magic[1]) == 0x8b;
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
  const std::string line = firstMeaningfulLineOf(file);
  return line.compare(0, 5, "data_") == 0 ? StructureFormat::MMCIF : StructureFormat::PDB;
}

std::string readDecompressed(const std::string& path) {
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file) throw ParserError("Failed to open file", path, 0);
  std::ostringstream content;
  try {
    if (startsWithGzipMagic(file)) {
      boost::iostreams::filtering_istream decompressed;
      decompressed.push(boost::iostreams::gzip_decompressor(15, 4096));
      decompressed.push(file);
      boost::iostreams::copy(decompressed, content);
    } else {
      content << file.rdbuf();
    }
  } catch (const boost::iostreams::gzip_error&) {
    throw ParserError("Damaged compressed file", path);
  } catch (const boost::iostreams::zlib_error&) {
    throw ParserError("Damaged compressed file", path);
  } catch (const std::ios_base::failure&) {
    throw ParserError("Failed to read file", path);
  }
  if (file.bad()) throw ParserError("Failed to read file", path);
  return content.str();
}

}  // namespace vorn
