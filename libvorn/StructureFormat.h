#ifndef TRACEFIT_LIBVORN_STRUCTUREFORMAT_H
#define TRACEFIT_LIBVORN_STRUCTUREFORMAT_H

#include <istream>
#include <memory>
#include <string>

namespace vorn {

enum class StructureFormat { PDB, MMCIF };

// "pdb" or "mmcif", as results and messages name the format.
std::string formatName(StructureFormat format);

// The format of a structure file, told by its content: a file (plain or
// gzip-compressed) whose first line that is neither blank nor a comment
// starts with "data_", in any case as CIF allows, is PDBx/mmCIF, whatever its
// name. Every other file, and a path that is not a regular file or cannot be
// opened, is taken for PDB, whose reader reports what is wrong with it.
StructureFormat detectStructureFormat(const std::string& path);
// The same for the text a stream holds, which is left where it was (so the
// stream must be able to go back, as a string stream can).
StructureFormat detectStructureFormat(std::istream& input);

// The whole content of the stream, decompressed when it starts with the gzip
// magic bytes. Throws ParserError "Damaged compressed file" or "Failed to
// read file" naming the name.
std::string readDecompressed(std::istream& input, const std::string& name);

// The input read through the gzip decompressor that every compressed
// structure file is read through (window bits 15, buffer 4096 bytes). A
// damaged stream throws boost::iostreams::gzip_error or zlib_error; one that
// decompresses to over 1000 times its size (beyond its first 64 MiB)
// throws ParserError naming the name.
std::unique_ptr<std::istream> decompressing(std::istream& input, const std::string& name = "");

// True when the stream starts with the two magic bytes of gzip; the stream
// is left where it was. A stream that cannot seek back is judged by its
// first byte.
bool startsWithGzipMagic(std::istream& stream);

}  // namespace vorn

#endif
