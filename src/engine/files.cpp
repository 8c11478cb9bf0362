#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace fontanal::engine::files {

namespace fs = std::filesystem;

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> out;
  f.seekg(0, std::ios::end);
  const auto size = f.tellg();
  if (size < 0) return std::nullopt;
  f.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !f.read(reinterpret_cast<char*>(out.data()), size)) return std::nullopt;
  return out;
}

std::optional<std::string> readText(const fs::path& p) {
  auto b = readAll(p);
  if (!b) return std::nullopt;
  return std::string(b->begin(), b->end());
}

bool writeAtomic(const fs::path& p, const void* data, std::size_t size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  static std::mt19937_64 rng{std::random_device{}()};
  const fs::path tmp = p.string() + ".tmp" + std::to_string(rng() % 1000000000ULL);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp.string() + ": " + std::strerror(errno));
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write " + tmp.string() + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("cannot flush " + tmp.string() + ": " + why);
  }
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot close " + tmp.string());
  }
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail("cannot replace " + p.string() + ": " + why);
  }
  return true;
}

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool remove(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec);
}

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<fs::path> join(const fs::path& folder, std::string_view name) {
  if (!isPlainName(name)) return std::nullopt;
  return folder / fs::path(std::string(name));
}

}  // namespace fontanal::engine::files
