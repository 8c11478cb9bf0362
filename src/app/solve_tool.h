#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace fontanal::app {

// "solve FILE [--max-depth N] [--max-nodes N]": par and one shortest move
// list of any level file (.bytes or its .json source).
int solveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fontanal::app
