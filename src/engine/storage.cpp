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
std::string stemOf(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot || dot == name || std::strcmp(name, "..") == 0) return name;
  return std::string(name, dot);
}

// Every regular file under `dir` by stem, the first of a stem in path order;
// links to files count, linked folders are not entered, unreadable folders
// are skipped. Read with readdir: a start-up reads the whole assets folder,
// and the folder's own entry types spare a stat per file. Stems rarely
// repeat, so the path order is only asked when one does.
void indexFolder(const std::string& dir, std::map<std::string, std::string>& here) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + '/';
  while (const dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    const std::string path = prefix + n;
    unsigned char type = e->d_type;
    struct stat st;
    if (type == DT_UNKNOWN) {
      if (lstat(path.c_str(), &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      indexFolder(path, here);
      continue;
    }
    if (type == DT_LNK ? stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) : type != DT_REG) continue;
    auto [at, added] = here.try_emplace(stemOf(n), path);
    if (!added && fs::path(path) < fs::path(at->second)) at->second = path;
  }
  closedir(d);
}

}  // namespace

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
    std::map<std::string, std::string> here;
    indexFolder(root.string(), here);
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
