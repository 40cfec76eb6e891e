#include "core/TarShard.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <sstream>

#include "libvorn/Printable.h"

namespace {

// A member is held in memory while it is fitted, by as many threads as
// fit: one this large (larger than any structure file of the archives,
// compressed as they ship them) is refused rather than read.
constexpr long long LARGEST_MEMBER = 256LL << 20;
constexpr const char* TOO_LARGE = "member larger than 256 MiB, more than a structure file holds";

std::string reasonOf(struct archive* reader, const char* otherwise) {
  const char* text = archive_error_string(reader);
  return text && *text ? text : otherwise;
}

}  // namespace

TarShard::TarShard(const std::string& path) : reader(archive_read_new()) {
  archive_read_support_format_tar(reader);
  archive_read_support_filter_all(reader);
  if (archive_read_open_filename(reader, path.c_str(), 64 * 1024) != ARCHIVE_OK) {
    trouble = reasonOf(reader, "not a readable tar archive");
  }
}

TarShard::~TarShard() { archive_read_free(reader); }

bool TarShard::next(TarMember& member) {
  if (!trouble.empty()) return false;
  struct archive_entry* entry = nullptr;
  int status = archive_read_next_header(reader, &entry);
  if (status == ARCHIVE_EOF) {
    checkEnd();
    return false;
  }
  if (status < ARCHIVE_WARN) {
    trouble = reasonOf(reader, "damaged tar archive");
    return false;
  }
  member = TarMember();
  const char* name = archive_entry_pathname(entry);
  member.name = name ? name : "";
  membersRead++;
  lastMember = member.name;
  const mode_t type = archive_entry_filetype(entry);
  if (archive_entry_hardlink(entry) || type == AE_IFLNK) {
    member.kind = TarMember::Kind::LINK;
  } else if (type == AE_IFDIR) {
    member.kind = TarMember::Kind::DIRECTORY;
  } else if (type == AE_IFREG) {
    member.kind = TarMember::Kind::FILE;
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > LARGEST_MEMBER) {
      member.problem = TOO_LARGE;
    } else {
      readBytes(member);
    }
  }
  return true;
}

// A tar archive ends with blocks of zeros, which libarchive takes but does
// not require: an archive whose writer stopped between two members reads as
// a whole, shorter one. The end blocks are what was read after the last
// member.
void TarShard::checkEnd() {
  if (membersRead == 0 || archive_filter_bytes(reader, 0) > archive_read_header_position(reader)) {
    return;
  }
  trouble = "the archive ends early, after member " + std::to_string(membersRead) + " (\"" +
            vorn::printable(lastMember) + "\"), without its end-of-archive blocks";
}

void TarShard::readBytes(TarMember& member) {
  char buffer[64 * 1024];
  for (;;) {
    la_ssize_t count = archive_read_data(reader, buffer, sizeof buffer);
    if (count == 0) return;
    if (count < 0) {
      member.problem = reasonOf(reader, "damaged tar archive");
      member.bytes.clear();
      // A member that cannot be read leaves the reader where no further
      // header can be trusted.
      trouble = member.problem;
      return;
    }
    if (static_cast<long long>(member.bytes.size()) + count > LARGEST_MEMBER) {
      member.problem = TOO_LARGE;
      member.bytes.clear();
      return;
    }
    member.bytes.append(buffer, static_cast<size_t>(count));
  }
}

std::string TarShard::safePath(const std::string& name) {
  std::string path;
  std::istringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") continue;
    path += (path.empty() ? "" : "/") + part;
  }
  return path.empty() ? "member" : path;
}
