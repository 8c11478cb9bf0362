#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fontanal::engine::files {

// Most a whole-file read takes unless told otherwise: far above any file the
// game writes, far below what would exhaust memory.
inline constexpr std::size_t kDefaultReadLimit = 64u << 20;

// Whole-file read; nullopt when the file cannot be opened or read, is not a
// regular file or a stream (a folder), or holds more than `limit` bytes. The
// reason goes into error. Reads to the end of the stream rather than trusting
// a reported size, so pipes and devices are read within the limit too.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& p, std::size_t limit = kDefaultReadLimit,
                                                 std::string* error = nullptr);
std::optional<std::string> readText(const std::filesystem::path& p, std::size_t limit = kDefaultReadLimit,
                                    std::string* error = nullptr);
// Why the last readAll of this thread failed: it could not be read (missing,
// no permission, a folder), or it was larger than the limit.
enum class ReadFailure { None, Missing, CannotRead, TooLarge };
ReadFailure lastReadFailure();

// Replaces the file atomically: writes a temporary file beside it, flushes it
// to disk and renames it over the old one. On any failure the old file is
// left as it was and the reason is returned in error (the reason names the
// file, never the random temporary, so repeats of one failure read the same).
// A symbolic link is written through: its target is replaced, the link stays.
bool writeAtomic(const std::filesystem::path& p, const void* data, std::size_t size, std::string* error = nullptr);
inline bool writeAtomic(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes,
                        std::string* error = nullptr) {
  return writeAtomic(p, bytes.data(), bytes.size(), error);
}
inline bool writeAtomic(const std::filesystem::path& p, std::string_view text, std::string* error = nullptr) {
  return writeAtomic(p, text.data(), text.size(), error);
}

// The steps of one atomic write, in order. A test can hook them to stop the
// process at any one of them.
enum class WriteStep { CreateTemporary, Write, Flush, Close, Rename, Done };
using WriteStepHook = void (*)(const std::filesystem::path& file, WriteStep step);
void setWriteStepHook(WriteStepHook hook);

// The temporaries writeAtomic makes are "<name>.tmp<digits>". Removes the
// ones left in `folder` (not below it) by a process that died mid-write, for
// files of the game's own kinds (.json, .bytes). Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& folder);
bool isStaleTemporaryName(std::string_view name);

// An advisory lock on a folder (flock on "<folder>/.lock"), held while the
// object lives and dropped by the system when the process dies, so a crashed
// game never leaves its folder locked.
class FolderLock {
 public:
  // Null when another process holds the lock (busy set) or the lock file
  // cannot be made; why tells which.
  static std::unique_ptr<FolderLock> tryLock(const std::filesystem::path& folder, bool& busy, std::string& why);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

bool exists(const std::filesystem::path& p);
bool remove(const std::filesystem::path& p);

// A plain file name: not empty, no path separator, not "." or "..", no NUL.
bool isPlainName(std::string_view name);
// folder / name when name is plain; nullopt otherwise, so outside input can
// never point a read or write outside its folder.
std::optional<std::filesystem::path> join(const std::filesystem::path& folder, std::string_view name);

}  // namespace fontanal::engine::files
