#pragma once
// A temporary folder for one test: made fresh, empty and unique under the
// system's temporary folder, and removed with all it holds when it goes.
#include <filesystem>
#include <string>

namespace fontanal::testing {

class TempFolder {
 public:
  // `what` goes into the folder's name, to tell whose folder a leftover was.
  explicit TempFolder(const std::string& what = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

 private:
  std::filesystem::path path_;
  long owner_;  // the process that made it; a forked child leaves it alone
};

}  // namespace fontanal::testing
