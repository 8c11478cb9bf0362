#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fontanal::engine::files {

// Whole-file read; nullopt when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& p);
std::optional<std::string> readText(const std::filesystem::path& p);

// Replaces the file atomically: writes a temporary file beside it, flushes it
// to disk and renames it over the old one. On any failure the old file is
// left as it was and the reason is returned in error.
bool writeAtomic(const std::filesystem::path& p, const void* data, std::size_t size, std::string* error = nullptr);
inline bool writeAtomic(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes,
                        std::string* error = nullptr) {
  return writeAtomic(p, bytes.data(), bytes.size(), error);
}
inline bool writeAtomic(const std::filesystem::path& p, std::string_view text, std::string* error = nullptr) {
  return writeAtomic(p, text.data(), text.size(), error);
}

bool exists(const std::filesystem::path& p);
bool remove(const std::filesystem::path& p);

// A plain file name: not empty, no path separator, not "." or "..", no NUL.
bool isPlainName(std::string_view name);
// folder / name when name is plain; nullopt otherwise, so outside input can
// never point a read or write outside its folder.
std::optional<std::filesystem::path> join(const std::filesystem::path& folder, std::string_view name);

}  // namespace fontanal::engine::files
