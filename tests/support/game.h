#pragma once
// A real game in a headless engine on a temporary folder: the real templates
// and scenes, level files written into its resource folder "assets", user
// data in "data" and designer levels in "designer". Open a scene on a level
// file the way the game does, and drive it with scripted input.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/save.h"
#include "engine/engine.h"
#include "support/temp_folder.h"

namespace fontanal::testing {

// A piece of a board: template name, cell centre (x, z), the level it stands
// on (0 on the ground) and its code ("Y" fixed, "N" movable).
struct PlacedPiece {
  std::string name;
  float x, z;
  int level = 0;
  std::string code = "N";
};

// Adds a piece to a level-file record, its root at the height of `level`.
void place(Save& s, const std::string& name, float x, float z, int level = 0, const std::string& code = "N");
// The level-file record of `level` holding `pieces`.
Save boardOf(const std::vector<PlacedPiece>& pieces, int level);

struct GameSetup {
  std::string folder = "game";  // goes into the temporary folder's name
  bool allScenes = false;       // every scene of the game, not just templates and play scenes
  bool designerScenes = false;  // the designer's scenes as well
  bool ui = false;              // the UI system (layout, pointer on widgets)
  int width = 0, height = 0;    // screen size; 0 keeps the engine's
};

class Game {
 public:
  explicit Game(const GameSetup& setup = {});
  // The engine goes first, then the shared values are reset, then the folder.
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::Engine& engine() { return *engine_; }
  const engine::Engine& engine() const { return *engine_; }
  const std::filesystem::path& dir() const { return folder_.path(); }
  std::filesystem::path assets() const { return folder_ / "assets"; }

  // Resource folders searched after "assets" (starter levels, the shipped ones).
  void searchAlso(std::vector<std::filesystem::path> roots);
  // Indexes the resource folders again, after a file in them changed.
  void reindex();
  // Writes `s` as the level file "<name>.bytes" into "assets".
  void writeAsset(const std::string& name, const Save& s);
  // Level `level`'s board "gm<level>", and its solution "so<level>" unless empty.
  void writeLevel(int level, const Save& board, const Save* solution = nullptr);

  // Opens `scene` on level `level` (its file "gm<level>"); false when the
  // scene is unknown.
  bool openScene(int level, std::string_view scene);
  // Opens a level as level selection does: the part from the level's number,
  // the part's play scene.
  bool openLevel(int level);

  void frames(int n) { engine_->runFrames(static_cast<std::uint64_t>(n)); }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

 private:
  TempFolder folder_;
  std::vector<std::filesystem::path> moreRoots_;
  std::unique_ptr<engine::Engine> engine_;
};

// Where the main camera shows a world point, in screen pixels.
engine::Vec2 screenOf(const engine::Engine& e, const engine::Vec3& world);
// Queues a pointer event for frame `frame`.
void pointerAt(engine::Engine& e, std::uint64_t frame, engine::InputEvent::Type type, const engine::Vec2& p);
// Plays of a clip on the engine's (null) audio device so far.
int playsOf(engine::Engine& e, const std::string& clip);

}  // namespace fontanal::testing
