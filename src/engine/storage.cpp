#include "engine/storage.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/files.h"

#ifndef FONTANAL_INSTALL_DATADIR
#define FONTANAL_INSTALL_DATADIR "/usr/local/share/fontanal"
#endif

namespace fontanal::engine {

namespace fs = std::filesystem;

namespace {

// The stem as std::filesystem names it: the name without its last extension
// (a leading dot starts no extension).
std::string_view stemOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return name;
  return name.substr(0, dot);
}

}  // namespace

// Every regular file under `dir` (which ends in '/'); links to files count,
// linked folders are not entered, unreadable folders are skipped. Read with
// readdir: a start-up reads the whole assets folder, and the folder's own
// entry types spare a stat per file. A file is kept as its folder's number
// and its name, which fit the strings' own storage: no path is built for a
// file unless it has to be looked at.
void Storage::indexFolder(const std::string& dir, std::uint32_t root) const {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const auto folder = static_cast<std::uint32_t>(folders_.size());
  folders_.push_back(dir);
  std::string path;
  while (const dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    unsigned char type = e->d_type;
    struct stat st;
    if (type == DT_UNKNOWN || type == DT_DIR || type == DT_LNK) {
      path.assign(folders_[folder]).append(n);
      if (type == DT_UNKNOWN) {
        if (lstat(path.c_str(), &st) != 0) continue;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
      }
      if (type == DT_DIR) {
        indexFolder(path + '/', root);
        continue;
      }
      if (type == DT_LNK && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
    } else if (type != DT_REG) {
      continue;
    }
    const std::string_view name(n);
    byName_.push_back({std::string(stemOf(name)), root, folder, std::string(name)});
  }
  closedir(d);
}

void Storage::setResourceRoots(std::vector<fs::path> roots) {
  roots_ = std::move(roots);
  indexed_ = false;
  byName_.clear();
  order_.clear();
  folders_.clear();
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
  for (std::size_t r = 0; r < roots_.size(); ++r) {
    std::error_code ec;
    if (!fs::is_directory(roots_[r], ec)) continue;
    std::string dir = roots_[r].string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    indexFolder(dir, static_cast<std::uint32_t>(r));
  }
  // The first root that holds a stem wins; within a root, the first file of
  // the stem in path order (compared only when a stem repeats, which is rare).
  // Sorted as numbers into the list: the entries themselves never move.
  order_.resize(byName_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t i, std::uint32_t j) {
    const Named &a = byName_[i], &b = byName_[j];
    if (int c = a.stem.compare(b.stem)) return c < 0;
    if (a.root != b.root) return a.root < b.root;
    return fs::path(pathOf(a)) < fs::path(pathOf(b));
  });
  order_.erase(std::unique(order_.begin(), order_.end(),
                           [this](std::uint32_t i, std::uint32_t j) { return byName_[i].stem == byName_[j].stem; }),
               order_.end());
}

const Storage::Named* Storage::find(const std::string& stem) const {
  index();
  auto it = std::lower_bound(order_.begin(), order_.end(), stem,
                             [this](std::uint32_t i, const std::string& s) { return byName_[i].stem < s; });
  return it != order_.end() && byName_[*it].stem == stem ? &byName_[*it] : nullptr;
}

std::optional<std::vector<std::uint8_t>> Storage::loadResource(const std::string& name) const {
  if (!files::isPlainName(name)) return std::nullopt;
  const Named* n = find(name);
  if (!n) return std::nullopt;
  return files::readAll(pathOf(*n));
}

bool Storage::hasResource(const std::string& name) const {
  if (!files::isPlainName(name)) return false;
  return find(name) != nullptr;
}

fs::path Storage::defaultUserDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "fontanal";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "fontanal";
  return fs::temp_directory_path() / "fontanal";
}

}  // namespace fontanal::engine
