#include "app/level_tool.h"

namespace fontanal::app {

int levelTool(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  err << "fontanal: '" << (args.size() > 1 ? args[1] : "") << "': the level tool is not in this build yet\n";
  return 2;
}

}  // namespace fontanal::app
