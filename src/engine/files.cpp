/*
 * Reads and replaces whole files through POSIX calls and guards a folder with flock. A write
 * resolves symbolic links first, fills a temporary beside the real target, then flushes, closes
 * and renames it, so the old contents stay in place until the rename. The clean-up of leftovers
 * recognises temporaries purely by the name pattern writeAtomic builds, so those two must change
 * together. Failures come back as return values with an optional message; the kind of read failure
 * is kept per thread, while the write hook is shared by the whole process.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace fontanal::engine::files {

namespace fs = std::filesystem;

namespace {
// Each return from readAll sets this, success included, so it describes the latest read only;
// readText sets it too by going through readAll.
thread_local ReadFailure lastFailure = ReadFailure::None;
WriteStepHook writeHook = nullptr;

void step(const fs::path& p, WriteStep s) {
  if (writeHook) writeHook(p, s);
}

// Where a write to p really lands: a symbolic link is followed (a chain of
// them too, within reason) so the link itself stays a link.
fs::path writeTarget(const fs::path& p) {
  fs::path target = p;
  std::error_code ec;
  for (int hops = 0; hops < 16 && fs::is_symlink(target, ec); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}
}  // namespace

ReadFailure lastReadFailure() { return lastFailure; }

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& p, std::size_t limit, std::string* error) {
  auto fail = [&](ReadFailure f, const std::string& why) -> std::optional<std::vector<std::uint8_t>> {
    lastFailure = f;
    if (error) *error = why;
    return std::nullopt;
  };
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Copied at once, because building the message may make calls that overwrite errno.
    const int e = errno;
    return fail(e == ENOENT || e == ENOTDIR ? ReadFailure::Missing : ReadFailure::CannotRead,
                "cannot open " + p.string() + ": " + std::strerror(e));
  }
  struct stat st {};
  // Opening a folder read-only succeeds, so it has to be caught here. If fstat fails, st stays
  // zeroed and the read goes ahead without a size hint.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(ReadFailure::CannotRead, p.string() + " is a folder, not a file");
  }
  std::vector<std::uint8_t> out;
  // A regular file's size is only a hint for the first allocation.
  if (S_ISREG(st.st_mode) && st.st_size > 0)
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit) + 1);
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      return fail(ReadFailure::CannotRead, "cannot read " + p.string() + ": " + std::strerror(e));
    }
    if (n == 0) break;
    // Checked before appending, so out never grows past limit; a file of exactly limit bytes is
    // accepted.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      ::close(fd);
      return fail(ReadFailure::TooLarge, p.string() + " holds more than " + std::to_string(limit) + " bytes");
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  lastFailure = ReadFailure::None;
  return out;
}

std::optional<std::string> readText(const fs::path& p, std::size_t limit, std::string* error) {
  auto b = readAll(p, limit, error);
  if (!b) return std::nullopt;
  return std::string(b->begin(), b->end());
}

void setWriteStepHook(WriteStepHook hook) { writeHook = hook; }

bool writeAtomic(const fs::path& dest, const void* data, std::size_t size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Resolved before the temporary is named, so both lie in the same folder; rename cannot move a
  // file across file systems.
  const fs::path p = writeTarget(dest);
  std::error_code ec;
  // An error here is not examined: if the folder is still missing, the open below fails and
  // reports it.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  static std::mt19937_64 rng{std::random_device{}()};
  // The remainder has at most nine digits, the longest run isStaleTemporaryName accepts.
  const fs::path tmp = p.string() + ".tmp" + std::to_string(rng() % 1000000000ULL);
  step(p, WriteStep::CreateTemporary);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write " + p.string() + ": " + std::strerror(errno));
  step(p, WriteStep::Write);
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  // One write call may take only part of the data, so done tracks the progress. With size 0 the
  // loop is skipped and the result is an empty file.
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is taken before close and unlink, which may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write " + p.string() + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  step(p, WriteStep::Flush);
  // Must come before the rename; otherwise a system crash could leave the final name on data that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("cannot write " + p.string() + ": " + why);
  }
  step(p, WriteStep::Close);
  // Close can still report a failed write, so the old file is replaced only after it succeeds.
  if (::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail("cannot write " + p.string() + ": " + why);
  }
  step(p, WriteStep::Rename);
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail("cannot replace " + p.string() + ": " + why);
  }
  step(p, WriteStep::Done);
  return true;
}

bool isStaleTemporaryName(std::string_view name) {
  // For "save.json.tmp123" at is 9, digits is "123" and base is "save.json", so it matches.
  // "notes.txt.tmp123" fails on its base.
  const auto at = name.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view digits = name.substr(at + 4);
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  const std::string_view base = name.substr(0, at);
  auto endsWith = [&](std::string_view suffix) {
    // Strictly longer than the suffix, so a bare ".json" with no name before it does not count.
    return base.size() > suffix.size() && base.substr(base.size() - suffix.size()) == suffix;
  };
  return endsWith(".json") || endsWith(".bytes");
}

int removeStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    // is_regular_file follows links, so links need their own test to be left alone.
    if (!it->is_regular_file(fe) || it->is_symlink(fe)) continue;
    if (!isStaleTemporaryName(it->path().filename().string())) continue;
    if (fs::remove(it->path(), fe)) ++removed;
  }
  return removed;
}

std::unique_ptr<FolderLock> FolderLock::tryLock(const fs::path& folder, bool& busy, std::string& why) {
  busy = false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / ".lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting; only EWOULDBLOCK means another
  // holder, other errors leave busy false.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    busy = e == EWOULDBLOCK;
    why = busy ? "another instance of the game is using " + folder.string()
               : "cannot lock " + file.string() + ": " + std::strerror(e);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor releases the lock; the .lock file itself stays for the next run.
FolderLock::~FolderLock() { ::close(fd_); }

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool remove(const fs::path& p) {
  std::error_code ec;
  // False both on an error and when there was nothing to remove.
  return fs::remove(p, ec);
}

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The backslash is refused too, although POSIX allows it in names. Only exact "." and ".." are
  // barred, so "..save" passes.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<fs::path> join(const fs::path& folder, std::string_view name) {
  if (!isPlainName(name)) return std::nullopt;
  return folder / fs::path(std::string(name));
}

}  // namespace fontanal::engine::files
