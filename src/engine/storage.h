#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fontanal::engine {

// The system the game believes it runs on (where the designer's copies go).
// Not engine::Platform, which is the window and renderer hooks.
enum class PlatformId { Android, IPhone, Other };

// Where the game's files are: packaged resources, the per-user data folder,
// the designer's level folder, and which platform the game believes it is on.
class Storage {
 public:
  // Resource folders are searched in order; the first that holds a name wins.
  void setResourceRoots(std::vector<std::filesystem::path> roots);
  const std::vector<std::filesystem::path>& resourceRoots() const { return roots_; }
  // The default roots: FONTANAL_ASSETS, then assets/ beside the executable and
  // its parents (build tree), then the installed data folder.
  static std::vector<std::filesystem::path> defaultResourceRoots();

  // A packaged resource by name ("gm12", "so3"): a file of that stem, with any
  // or no extension, anywhere under a resource root. Names are plain; a name
  // with a path separator finds nothing.
  std::optional<std::vector<std::uint8_t>> loadResource(const std::string& name) const;
  bool hasResource(const std::string& name) const;

  const std::filesystem::path& userDataDir() const { return userData_; }
  void setUserDataDir(std::filesystem::path p) { userData_ = std::move(p); }
  // XDG_DATA_HOME/fontanal, or ~/.local/share/fontanal.
  static std::filesystem::path defaultUserDataDir();

  // The designer's level folder (default: "levels" under the per-user data folder).
  std::filesystem::path designerDir() const { return designer_.empty() ? userData_ / "levels" : designer_; }
  void setDesignerDir(std::filesystem::path p) { designer_ = std::move(p); }

  PlatformId platform = PlatformId::Other;
  // The makers' authoring environment (desktop builds only, off by default).
  bool authoring = false;
  // Developer controls (the cover's reset button); off unless asked for.
  bool developer = false;
  // Another instance holds the data folder: nothing of this run is written there.
  bool readOnly = false;

 private:
  // One file a stem may name: its folder (an index into folders_) and name.
  struct Named {
    std::string stem;
    std::uint32_t root;
    std::uint32_t folder;
    std::string file;
  };
  void index() const;
  void indexFolder(const std::string& dir, std::uint32_t root) const;
  const Named* find(const std::string& stem) const;
  std::string pathOf(const Named& n) const { return folders_[n.folder] + n.file; }
  std::vector<std::filesystem::path> roots_;
  std::filesystem::path userData_ = defaultUserDataDir();
  std::filesystem::path designer_;
  mutable bool indexed_ = false;
  mutable std::vector<Named> byName_;       // every file, in folder order
  mutable std::vector<std::uint32_t> order_;  // into byName_: one a stem, sorted by stem
  mutable std::vector<std::string> folders_;  // each ends in '/'
};

}  // namespace fontanal::engine
