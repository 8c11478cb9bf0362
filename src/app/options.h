#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontanal::app {

// The runner's command line.
struct Options {
  bool headless = false;
  std::string scene;  // empty: the game's first scene
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string designerDir;
  std::string inputScript;
  bool report = false;
  std::optional<int> level;  // open this level as level selection would
  bool solution = false;     // ... showing its solution board
  std::string screenshot;    // PNG written after the last frame
  int width = 1280, height = 720;
  bool fullscreen = false;
  std::string render = "auto";  // auto | full | light: the renderer's path
  float renderScale = 0;        // light path: fixed 3D scale (0: follow the frame time)
  bool help = false;
  bool developer = false;  // developer controls (the cover's reset button)
  // Makers' subcommands: "level dump FILE", "level encode IN OUT", "levels generate ...", "check-levels ...", "solve
  // FILE".
  std::vector<std::string> command;
};

// The longest run a command line or script may ask for: about 46 hours of
// game time, far beyond any test or play-through, far short of forever.
inline constexpr std::uint64_t kMaxFrames = 10'000'000;

// Parses argv; on a bad option returns nullopt and sets error.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usage();

}  // namespace fontanal::app
