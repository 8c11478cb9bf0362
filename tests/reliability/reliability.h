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
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "core/shared_values.h"
#include "engine/files.h"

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

// Folders made by testFolder go when the test process ends (children that
// leave by _exit do not take them).
inline std::vector<fs::path>& madeFolders() {
  static std::vector<fs::path> list;
  static const bool once = (std::atexit([] {
                              std::error_code ec;
                              for (const fs::path& p : madeFolders()) fs::remove_all(p, ec);
                            }),
                            true);
  (void)once;
  return list;
}

inline fs::path testFolder(const std::string& what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path d = fs::temp_directory_path() /
               ("fontanal-rel-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "x") + "-" + what);
  fs::remove_all(d);
  fs::create_directories(d);
  madeFolders().push_back(d);
  return d;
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
