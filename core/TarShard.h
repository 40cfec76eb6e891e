#ifndef TRACEFIT_CORE_TARSHARD_H
#define TRACEFIT_CORE_TARSHARD_H

#include <cstddef>
#include <string>

struct archive;

// One member of a tar archive as read: its name as the archive states it,
// what kind of entry it is and, for a regular file, its bytes.
struct TarMember {
  enum class Kind { FILE, DIRECTORY, LINK, OTHER };

  std::string name;
  Kind kind = Kind::OTHER;
  std::string bytes;
  // Set when the member's bytes could not be read whole (a truncated or
  // damaged archive): the reader's reason.
  std::string problem;
};

// A tar archive read member by member, without unpacking anything to disk,
// as the model archives ship them (one archive of compressed structure files
// per proteome or shard). Reads plain and compressed tar files alike.
class TarShard {
 public:
  // Opens the archive file; problem() says why when it cannot.
  explicit TarShard(const std::string& path);
  ~TarShard();
  TarShard(const TarShard&) = delete;
  TarShard& operator=(const TarShard&) = delete;

  // The next member, its bytes read for a regular file. False at the end of
  // the archive, and at a header that cannot be read or an archive that
  // ends without its end blocks: problem() then says why.
  bool next(TarMember& member);

  // Empty while the archive reads well.
  const std::string& problem() const { return trouble; }

  // The member's name made a relative path that stays inside the folder it
  // is put under: no leading "/", no "." or ".." components, no empty ones.
  // A name with nothing left becomes "member".
  static std::string safePath(const std::string& name);

 private:
  void readBytes(TarMember& member);
  void checkEnd();

  struct archive* reader;
  std::string trouble;
  size_t membersRead = 0;
  std::string lastMember;
};

#endif
