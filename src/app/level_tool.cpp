#include "app/level_tool.h"

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"
#include "engine/files.h"

namespace fontanal::app {

namespace files = engine::files;

namespace {

int usageError(std::ostream& err, const std::string& why) {
  err << "fontanal: " << why << "\n"
      << "usage: fontanal level dump FILE\n"
      << "       fontanal level encode IN.json OUT.bytes\n";
  return 2;
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
  std::string why;
  const auto bytes = files::readAll(file, files::kDefaultReadLimit, &why);
  if (!bytes) {
    err << "fontanal: " << why << "\n";
    return 1;
  }
  const LevelFileRead r = readLevelFile(*bytes);
  if (!r) {
    err << "fontanal: " << file << ": " << r.error << "\n";
    return 1;
  }
  out << saveToJson(*r.save) << "\n";
  return 0;
}

int encode(const std::string& in, const std::string& outFile, std::ostream& err) {
  std::string why;
  const auto text = files::readText(in, files::kDefaultReadLimit, &why);
  if (!text) {
    err << "fontanal: " << why << "\n";
    return 1;
  }
  const SaveFromJson r = saveFromJson(*text);
  if (!r) {
    err << "fontanal: " << in << ": " << r.error << "\n";
    return 1;
  }
  why.clear();
  if (!files::writeAtomic(outFile, writeLevelFile(*r.save), &why)) {
    err << "fontanal: " << why << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int levelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args[0] is "level".
  const std::string sub = args.size() > 1 ? args[1] : "";
  if (sub == "dump") {
    if (args.size() != 3) return usageError(err, "level dump takes one file");
    return dump(args[2], out, err);
  }
  if (sub == "encode") {
    if (args.size() != 4) return usageError(err, "level encode takes an input and an output file");
    return encode(args[2], args[3], err);
  }
  return usageError(err, sub.empty() ? "level needs a command" : "unknown level command '" + sub + "'");
}

}  // namespace fontanal::app
