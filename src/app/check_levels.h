#pragma once
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "play/level_catalogue.h"

namespace fontanal::engine {
class Engine;
}

namespace fontanal::app {

using fontanal::CatalogueEntry;
using fontanal::CatalogueMove;

// Reads assets/levels/catalogue.json (or a file of the same shape) strictly:
// any fault parseCatalogue names refuses the whole file, `why` saying the
// first.
std::optional<std::map<int, CatalogueEntry>> readCatalogue(const std::string& text, std::string& why);

// What proving one level found.
struct LevelProof {
  int level = 0;
  bool ok = false;
  bool cSkipped = false;
  std::string detail;          // what failed, or why (c) was skipped
  double seconds = 0;          // wall time of the three checks
  double a = 0, b = 0, c = 0;  // wall time of each
  std::string line() const;    // "level 12 ok a b c 0.21s", "level 13 FAIL (c) move 2 refused: ..."
};

// Proves levels with the game itself, headless: each level opens in its
// part's play scene the way `--headless --level N` opens it. One engine is
// set up once and reused level after level.
class LevelProver {
 public:
  LevelProver();
  ~LevelProver();
  LevelProver(const LevelProver&) = delete;
  LevelProver& operator=(const LevelProver&) = delete;

  // (a) the level board is not complete after 20 s of game time; (b) the
  // solution board completes within 30 s; (c) the par moves, replayed as
  // drags through the drag controller from the level board, complete it.
  LevelProof prove(int level, const CatalogueEntry* entry);

  engine::Engine& engine() { return *engine_; }

 private:
  bool open(int level, bool solution, std::string& why);
  // Runs frames until the level completes; the game time that took, or -1
  // when it did not within `limit` seconds.
  double runUntilComplete(double limit);
  // Empty when every move landed and the level completed; else what went wrong.
  std::string replay(const CatalogueEntry& entry);
  // Empty when the move's piece landed on the first free level at `to`.
  std::string drag(const CatalogueMove& m);

  std::unique_ptr<engine::Engine> engine_;
};

// `fontanal check-levels [--from A --to B] [--all] [--every K] [--jobs N] [--catalogue FILE]`.
// Exit code 0 when every level passed, 1 on any failure, 2 on a bad command line.
int checkLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fontanal::app
