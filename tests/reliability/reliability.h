#pragma once
// Shared helpers of the reliability tests: a temporary folder per test, the
// runner in process with what it says, and standard error captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "core/shared_values.h"
#include "engine/files.h"
#include "support/temp_folder.h"

namespace fontanal::reliability {

namespace fs = std::filesystem;

// Everything written to std::cerr while it lives.
class CerrCapture {
 public:
  CerrCapture() : old_(std::cerr.rdbuf(buf_.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(old_); }
  std::string text() const { return buf_.str(); }
  int lines() const {
    const std::string t = buf_.str();
    return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
  }

 private:
  std::ostringstream buf_;
  std::streambuf* old_;
};

// Resident memory of this process.
inline std::size_t rssBytes() {
  std::ifstream f("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A fresh folder that lasts until the test process ends, then goes (a
// forked child, which leaves by _exit, leaves it alone).
inline fs::path testFolder(const std::string& what) {
  static std::vector<std::unique_ptr<fontanal::testing::TempFolder>> made;
  made.push_back(std::make_unique<fontanal::testing::TempFolder>("rel-" + what));
  return made.back()->path();
}

// The game's command line, in process.
struct RunResult {
  int code = 0;
  std::string out, err, cerr;
};
inline RunResult runGame(std::vector<std::string> args) {
  ::setenv("FONTANAL_ASSETS", FONTANAL_SOURCE_DIR "/assets", 1);
  args.insert(args.begin(), "fontanal");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  RunResult r;
  {
    CerrCapture cap;
    r.code = app::main(static_cast<int>(argv.size()), argv.data(), out, err);
    r.cerr = cap.text();
  }
  resetSharedValues();
  r.out = out.str();
  r.err = err.str();
  return r;
}

inline nlohmann::json readJson(const fs::path& p) {
  auto t = engine::files::readText(p);
  if (!t) return nlohmann::json();
  return nlohmann::json::parse(*t, nullptr, false);
}

// Files in a folder whose names look like an atomic write's temporaries.
inline std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().find(".tmp") != std::string::npos) out.push_back(it->path().filename());
  return out;
}

}  // namespace fontanal::reliability
