// Seeded random play through the real game: drags of pieces and across the
// screen, view turns, taps on whatever buttons a screen shows (restarts,
// solutions, menus, levels, the designer's palette), keys and pauses. Every
// frame of a play scene keeps 0 <= numFuentes <= requiredFuentes, and the
// objects, meshes and memory stay bounded. Each episode is one seed; its
// events are written as an input script, so a failure replays through
// `fontanal --input-script`.
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>

#include "app/session.h"
#include "content/catalog.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "play/save_load_manager.h"
#include "reliability/reliability.h"

namespace fontanal::reliability {
namespace {

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;
using CJ = shared::ControladorJuego;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kEpisodes = 12;
constexpr std::size_t kRssLimit = std::size_t(3) << 30;  // the sanitizers' shadow and quarantine
#else
constexpr int kEpisodes = 220;
constexpr std::size_t kRssLimit = std::size_t(1) << 30;
#endif
constexpr std::uint64_t kFramesPerEpisode = 3 * 60 * 60;  // three minutes of game time
constexpr std::size_t kMaxObjects = 20000;
constexpr std::size_t kMaxMeshes = 20000;
constexpr int kWidth = 1280, kHeight = 720;

const int kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 251, 351, 401, 451};

class Episode {
 public:
  explicit Episode(std::uint64_t seed, const fs::path& data) : rng_(seed), data_(data) {
    // Where it starts: the cover, a level, or the designer.
    const int pick = static_cast<int>(rng_() % 10);
    if (pick < 2) {
      start_ = {};
    } else if (pick < 9) {
      const int level = kLevels[rng_() % std::size(kLevels)];
      start_ = {"--level", std::to_string(level)};
    } else {
      start_ = {"--scene", "Levelz5"};
    }
  }

  // The command line that replays this episode.
  std::string replay(const fs::path& script) const {
    std::string s = "fontanal --headless --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    for (const auto& a : start_) s += " " + a;
    return s + " --frames " + std::to_string(kFramesPerEpisode) + " --input-script " + script.string() +
           " --data-dir <empty folder>";
  }
  const std::string& script() const { return script_; }
  std::uint64_t frames() const { return e_ ? e_->time().frameCount : 0; }

  // Plays the episode; the first broken rule, or empty.
  std::string play() {
    e_ = std::make_unique<engine::Engine>();
    engine::Engine& e = *e_;
    // As the runner sets up a headless run.
    e.setScreenSize(kWidth, kHeight);
    e.storage().setResourceRoots({fs::path(FONTANAL_SOURCE_DIR) / "assets"});
    e.storage().setUserDataDir(data_);
    const auto lock = app::openDataFolder(e, data_);
    content::registerAll(e);
    engine::ui::install(e);
    std::string scene = "Portada", why;
    if (!start_.empty() && start_[0] == "--level") app::openLevel(e, std::stoi(start_[1]), false, scene, why);
    if (!start_.empty() && start_[0] == "--scene") scene = start_[1];
    if (!e.loadSceneNow(scene)) return "cannot open " + scene;

    while (e.time().frameCount < kFramesPerEpisode) {
      const std::uint64_t until = act(e);
      while (e.time().frameCount < until && e.time().frameCount < kFramesPerEpisode) {
        if (!e.frame()) return {};  // the player left through Exit
        ++framesIn[e.sceneName()];
        if (CJ::misionComplete && !completedSeen_) ++completions;
        completedSeen_ = CJ::misionComplete;
        if (std::string broken = check(e); !broken.empty())
          return broken + " at frame " + std::to_string(e.time().frameCount) + " in " + e.sceneName();
      }
    }
    return {};
  }

 private:
  void add(std::uint64_t frame, InputEvent::Type t, const Vec2& p, const char* verb) {
    InputEvent ev;
    ev.type = t;
    ev.position = p;
    e_->inputScript().add(frame, ev);
    script_ += std::to_string(frame) + " " + verb + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  }
  void key(std::uint64_t frame, engine::Key k, const char* name) {
    InputEvent down, up;
    down.type = InputEvent::Type::KeyDown;
    down.key = k;
    up.type = InputEvent::Type::KeyUp;
    up.key = k;
    e_->inputScript().add(frame, down);
    e_->inputScript().add(frame + 2, up);
    script_ +=
        std::to_string(frame) + " key_down " + name + "\n" + std::to_string(frame + 2) + " key_up " + name + "\n";
  }
  std::uint64_t drag(std::uint64_t f, const Vec2& a, const Vec2& b, int n) {
    add(f, InputEvent::Type::PointerDown, a, "down");
    for (int i = 1; i <= n; ++i)
      add(f + static_cast<std::uint64_t>(i), InputEvent::Type::PointerMove,
          a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)), "move");
    add(f + static_cast<std::uint64_t>(n) + 1, InputEvent::Type::PointerUp, b, "up");
    return f + static_cast<std::uint64_t>(n) + 2;
  }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  Vec2 anywhere() { return Vec2(uniform(0, kWidth), uniform(0, kHeight)); }
  Vec2 screenOf(engine::Engine& e, const Vec3& w) {
    const Vec3 s = e.mainCamera() ? e.mainCamera()->worldToScreenPoint(w) : Vec3(anywhere(), 0);
    return Vec2(s.x, s.y);
  }

  // Chooses the next thing the player does from what the screen offers; the
  // frame by which it is done.
  std::uint64_t act(engine::Engine& e) {
    const std::uint64_t f = e.time().frameCount + 1;
    int r = between(0, 99);
    // Menus are passed through mostly by their buttons, so play gets the time.
    const bool board = e.findObjectOfType<SaveLoadManager>() || !e.findObjectsWithTag("Pieza").empty() ||
                       e.sceneName().rfind("Level", 0) == 0;
    if (!board && r < 50) r = 55;
    std::vector<engine::GameObject*> pieces;
    for (engine::GameObject* g : e.findObjectsWithTag("Pieza"))
      if (!g->destroyRequested() && g->activeInHierarchy()) pieces.push_back(g);
    if (r < 35 && !pieces.empty()) {
      // A piece to another piece's cell or to a cell of the board.
      const Vec3 from = pieces[rng_() % pieces.size()]->transform()->position();
      Vec3 to = pieces[rng_() % pieces.size()]->transform()->position();
      if (rng_() % 2)
        to = Vec3(-60.0f + 20.0f * static_cast<float>(between(0, 6)), 4,
                  -60.0f + 20.0f * static_cast<float>(between(0, 6)));
      return drag(f, screenOf(e, from + Vec3(0, 3, 0)), screenOf(e, to + Vec3(0, 3, 0)), between(4, 40));
    }
    if (r < 50) return drag(f, anywhere(), anywhere(), between(3, 40));  // swipes and turns
    if (r < 65) {
      engine::ui::layout(e);
      std::vector<Vec2> buttons;
      for (engine::ui::Button* b : e.findObjectsOfType<engine::ui::Button>())
        if (b->interactable && b->gameObject()->activeInHierarchy())
          if (auto* rect = b->gameObject()->getComponent<engine::ui::UiRect>())
            buttons.push_back(rect->screenRect().center());
      if (!buttons.empty()) {
        const Vec2 p = buttons[rng_() % buttons.size()];
        add(f, InputEvent::Type::PointerDown, p, "down");
        add(f + 2, InputEvent::Type::PointerUp, p, "up");
        return f + 4;
      }
    }
    if (r < 72) {
      static const std::pair<engine::Key, const char*> keys[] = {{engine::Key::Left, "left"},
                                                                 {engine::Key::Right, "right"},
                                                                 {engine::Key::Escape, "escape"},
                                                                 {engine::Key::Enter, "enter"}};
      const auto& k = keys[rng_() % std::size(keys)];
      key(f, k.first, k.second);
      return f + 4;
    }
    return f + static_cast<std::uint64_t>(between(10, 180));  // a pause: the water runs
  }

  std::string check(engine::Engine& e) {
    // In design mode the developer's test-solution control may put another
    // file's board on the table (level 0's solution is level 1's), whose
    // targets the level never counted; the rule is the player's.
    if (e.findObjectOfType<SaveLoadManager>() && shared::UIManagerSelScript0::var_design == 0) {
      if (CJ::numFuentes < 0 || CJ::numFuentes > CJ::requiredFuentes)
        return "numFuentes " + std::to_string(CJ::numFuentes) + " outside 0.." + std::to_string(CJ::requiredFuentes);
    }
    maxObjects = std::max(maxObjects, e.objectCount());
    maxMeshes = std::max(maxMeshes, engine::Mesh::liveCount());
    if (e.objectCount() > kMaxObjects) return std::to_string(e.objectCount()) + " objects";
    if (engine::Mesh::liveCount() > kMaxMeshes) return std::to_string(engine::Mesh::liveCount()) + " meshes";
    // Memory is sampled every few seconds: reading it is a system call.
    if (e.time().frameCount % 600 == 0 && rssBytes() > kRssLimit)
      return std::to_string(rssBytes() >> 20) + " MB resident";
    return {};
  }

  bool completedSeen_ = false;

 public:
  // Over every episode: frames spent in each scene, levels completed.
  static inline std::map<std::string, std::uint64_t> framesIn;
  static inline int completions = 0;
  static inline std::size_t maxObjects = 0, maxMeshes = 0;

 private:
  std::mt19937_64 rng_;
  fs::path data_;
  std::vector<std::string> start_;
  std::string script_;
  std::unique_ptr<engine::Engine> e_;
};

TEST(Soak, SeededRandomPlayKeepsTheCountsAndMemoryBounded) {
  int episodes = kEpisodes;
  if (const char* n = std::getenv("FONTANAL_SOAK_EPISODES")) episodes = std::max(1, std::atoi(n));
  std::uint64_t base = 1;
  if (const char* s = std::getenv("FONTANAL_SOAK_SEED")) base = std::strtoull(s, nullptr, 10);
  const fs::path dir = testFolder("soak");
  const std::size_t rssStart = rssBytes();
  std::uint64_t frames = 0;
  int failures = 0;
  for (int i = 0; i < episodes; ++i) {
    const std::uint64_t seed = base + static_cast<std::uint64_t>(i);
    const fs::path data = dir / ("data" + std::to_string(seed));
    Episode ep(seed, data);
    std::string broken;
    {
      CerrCapture quiet;  // refused drops and the like are no failure here
      broken = ep.play();
    }
    frames += ep.frames();
    resetSharedValues();
    if (!broken.empty()) {
      ++failures;
      // Kept outside the test's folder, which goes at exit.
      const fs::path script = fs::temp_directory_path() / ("fontanal-soak-" + std::to_string(seed) + ".txt");
      std::ofstream(script) << ep.script();
      ADD_FAILURE() << "seed " << seed << ": " << broken << "\n  replay: " << ep.replay(script)
                    << "\n  (FONTANAL_SOAK_SEED=" << seed << " FONTANAL_SOAK_EPISODES=1 runs it alone)";
    }
    fs::remove_all(data);
  }
  std::cout << "soak: " << episodes << " episodes, " << frames << " frames, "
            << static_cast<double>(frames) / 60.0 / 3600.0 << " game-hours, " << Episode::completions
            << " completions, " << failures << " failures; at most " << Episode::maxObjects << " objects and "
            << Episode::maxMeshes << " meshes; resident " << (rssStart >> 20) << " MB -> " << (rssBytes() >> 20)
            << " MB\n  frames by scene:";
  for (const auto& [scene, n] : Episode::framesIn) std::cout << " " << scene << " " << n;
  std::cout << "\n";
  // Play must have reached the scenes it is meant to exercise.
  if (episodes >= 8) {
    EXPECT_GT(Episode::framesIn["Levely5"], 0u);
    EXPECT_GT(Episode::framesIn["Levelz5"] + Episode::framesIn["Levely5z"], 0u);
    EXPECT_GT(Episode::framesIn["SelLevel1"], 0u);
  }
  RecordProperty("episodes", episodes);
  RecordProperty("frames", static_cast<int>(frames));
}

}  // namespace
}  // namespace fontanal::reliability
