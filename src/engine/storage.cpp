#include "engine/storage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/files.h"

#ifndef FONTANAL_INSTALL_DATADIR
#define FONTANAL_INSTALL_DATADIR "/usr/local/share/fontanal"
#endif

namespace fontanal::engine {

namespace fs = std::filesystem;

void Storage::setResourceRoots(std::vector<fs::path> roots) {
  roots_ = std::move(roots);
  indexed_ = false;
  byName_.clear();
}

std::vector<fs::path> Storage::defaultResourceRoots() {
  std::vector<fs::path> out;
  if (const char* env = std::getenv("FONTANAL_ASSETS"); env && *env) out.emplace_back(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path d = exe.parent_path(); !d.empty(); d = d.parent_path()) {
      if (fs::is_directory(d / "assets", ec)) {
        out.push_back(d / "assets");
        break;
      }
      if (d == d.root_path()) break;
    }
  }
  out.emplace_back(fs::path(FONTANAL_INSTALL_DATADIR) / "assets");
  return out;
}

void Storage::index() const {
  if (indexed_) return;
  indexed_ = true;
  // First root wins; within a root the first file of a stem in path order.
  for (const auto& root : roots_) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // Stems rarely repeat, so the path order is only asked when one does
    // (sorting every path of a root costs more than reading the folder).
    std::map<std::string, fs::path> here;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const fs::path& p = it->path();
      auto [at, added] = here.try_emplace(p.stem().string(), p);
      if (!added && p < at->second) at->second = p;
    }
    byName_.merge(here);  // names an earlier root holds stay its own
  }
}

std::optional<std::vector<std::uint8_t>> Storage::loadResource(const std::string& name) const {
  if (!files::isPlainName(name)) return std::nullopt;
  index();
  auto it = byName_.find(name);
  if (it == byName_.end()) return std::nullopt;
  return files::readAll(it->second);
}

bool Storage::hasResource(const std::string& name) const {
  if (!files::isPlainName(name)) return false;
  index();
  return byName_.count(name) > 0;
}

fs::path Storage::defaultUserDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "fontanal";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "fontanal";
  return fs::temp_directory_path() / "fontanal";
}

}  // namespace fontanal::engine
