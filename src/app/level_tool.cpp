/*
 * Turns a binary level file into JSON on the output stream, or JSON back into a level file on
 * disk. levelTool picks the direction and checks the argument count; dump and encode both fetch
 * their input through loadRecord, which prints the reason itself, so on an empty result they just
 * return 1. Exit codes are 0 for success, 1 for a failed read, parse or write, and 2 for a bad
 * command line.
 */
#include "app/level_tool.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The board record in `file`: its contents as `read` gives them (nullopt and
// a reason when it cannot), parsed by `parse` (a result with `save` or
// `error`). Says why on `err` when there is none.
template <class Read, class Parse>
std::optional<Save> loadRecord(const std::string& file, Read read, Parse parse, std::ostream& err) {
  std::string why;
  const auto contents = read(file, files::kDefaultReadLimit, &why);
  if (!contents) {
    err << "fontanal: " << why << "\n";
    return std::nullopt;
  }
  auto r = parse(*contents);
  if (!r) {
    // The file name is put in front here, while a read failure above prints `why` as the reader
    // gave it.
    err << "fontanal: " << file << ": " << r.error << "\n";
    return std::nullopt;
  }
  return std::move(*r.save);
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
  const auto save = loadRecord(
      file, [](const auto&... a) { return files::readAll(a...); },
      [](const std::vector<std::uint8_t>& bytes) { return readLevelFile(bytes); }, err);
  if (!save) return 1;
  out << saveToJson(*save) << "\n";
  return 0;
}

int encode(const std::string& in, const std::string& outFile, std::ostream& err) {
  const auto save = loadRecord(
      in, [](const auto&... a) { return files::readText(a...); },
      [](const std::string& text) { return saveFromJson(text); }, err);
  if (!save) return 1;
  std::string why;
  // Reached once the JSON has parsed, so a refused input leaves the output file untouched.
  if (!files::writeAtomic(outFile, writeLevelFile(*save), &why)) {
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
    // The count takes in args[0] and the command itself: `level dump FILE` makes three.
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
