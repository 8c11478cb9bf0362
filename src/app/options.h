#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontanal::app {

// The runner's command line.
struct Options {
  bool headless = false;
  std::string scene;                  // empty: the game's first scene
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string designerDir;
  std::string inputScript;
  bool report = false;
  std::optional<int> level;           // open this level as level selection would
  bool solution = false;              // ... showing its solution board
  std::string screenshot;             // PNG written after the last frame
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool help = false;
  // Makers' subcommands: "level dump FILE", "level encode IN OUT", "levels generate ...".
  std::vector<std::string> command;
};

// Parses argv; on a bad option returns nullopt and sets error.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usage();

}  // namespace fontanal::app
