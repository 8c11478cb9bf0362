#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace fontanal::app {

// "levels generate [--part P] [--seed S] [--out DIR]": grows the packs, writes
// their sources (DIR/levels/*.json), their packaged files (DIR/assets/levels/
// *.bytes) and the catalogue (DIR/assets/levels/catalogue.json).
int levelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The seed the shipped levels were made with.
inline constexpr unsigned long long kShippedLevelSeed = 20261224;

}  // namespace fontanal::app
