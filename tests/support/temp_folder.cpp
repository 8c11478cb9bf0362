#include "support/temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fontanal::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& what) : owner_(static_cast<long>(::getpid())) {
  static std::atomic<unsigned> serial{0};
  std::random_device rd;
  const fs::path base = fs::temp_directory_path();
  // The process id and a serial keep folders of one run apart, the random
  // part those of runs that reuse a process id; create_directory says
  // whether the name was free, so two makers never share a folder.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = base / ("fontanal-" + what + "-" + std::to_string(owner_) + "-" + std::to_string(serial++) + "-" +
                         std::to_string(rd() % 1000000u));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = std::move(p);
      return;
    }
    if (ec && ec != std::errc::file_exists) throw std::runtime_error("cannot make " + p.string() + ": " + ec.message());
  }
  throw std::runtime_error("no free temporary folder name under " + base.string());
}

TempFolder::~TempFolder() {
  if (path_.empty() || static_cast<long>(::getpid()) != owner_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace fontanal::testing
