#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace fontanal::app {

// "level dump FILE" and "level encode IN.json OUT": the makers' level-file tool.
int levelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fontanal::app
