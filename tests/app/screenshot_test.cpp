// --screenshot end to end: the showcase drawn through the runner, windowed on
// SDL's offscreen driver and headless, written as a PNG and read back.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "support/temp_folder.h"

using namespace fontanal;
namespace fs = std::filesystem;

namespace {

// Runs the showcase scene through the runner's entry point with a screenshot path, then decodes
// the PNG to check its size and count its colours. The suite's environment is set once, before the
// first run starts SDL, so that no display or sound card is needed. Each test keeps its pictures
// and data folder in its own temporary folder.
class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The final 0 keeps a value that is already set, so a different driver can be chosen from the
    // shell.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The shader cache sits outside the per-test folder, so compiled shaders can be reused by
    // later runs.
    const auto cache = fs::temp_directory_path() / "fontanal-test-mesa-cache";
    fs::create_directories(cache);
    setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
  }

  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "fontanal");
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    out.str("");
    err.str("");
    return app::main(static_cast<int>(argv.size()), argv.data(), out, err);
  }

  // The PNG's size and how many distinct colours it holds.
  struct Shot {
    int w = 0, h = 0;
    std::size_t colours = 0;
  };
  static Shot load(const fs::path& p) {
    Shot s;
    int n = 0;
    // Asking for 4 channels fixes the stride at 4 bytes a pixel whatever the file holds. If
    // decoding fails, the colour count stays 0 and the test's checks fail.
    unsigned char* px = stbi_load(p.c_str(), &s.w, &s.h, &n, 4);
    if (!px) return s;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < s.w * s.h; ++i) {
      const unsigned char* q = px + static_cast<std::size_t>(i) * 4;
      // Packs red, green and blue into one key, so (1, 2, 3) becomes 0x010203; alpha is left out
      // and cannot add colours.
      seen.insert(static_cast<std::uint32_t>(q[0]) << 16 | static_cast<std::uint32_t>(q[1]) << 8 | q[2]);
    }
    s.colours = seen.size();
    stbi_image_free(px);
    return s;
  }

  fontanal::testing::TempFolder dir{"shot"};
  std::ostringstream out, err;
};

TEST_F(ScreenshotTest, TheShowcaseIsARealPictureWindowedAndHeadless) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    const fs::path png = dir / (headless ? "headless.png" : "windowed.png");
    std::vector<std::string> args = {"--scene", "Showcase", "--frames",     "3",
                                     "--size",  "320x240",  "--screenshot", png.string()};
    if (headless) args.push_back("--headless");
    const int rc = run(args);
    // Only a failure that mentions GL skips; any other goes on to the assert. The skip leaves the
    // whole test, so a windowed run without GL means the headless one is not tried.
    if (rc != 0 && err.str().find("GL") != std::string::npos) GTEST_SKIP() << "no GL here: " << err.str();
    ASSERT_EQ(rc, 0) << err.str();
    const Shot s = load(png);
    EXPECT_EQ(s.w, 320);
    EXPECT_EQ(s.h, 240);
    // A lit, textured board: hundreds of colours, not a cleared screen.
    EXPECT_GT(s.colours, 500u);
  }
}

TEST_F(ScreenshotTest, AnUnwritablePathFailsTheRun) {
  const int rc = run({"--scene", "Showcase", "--frames", "1", "--size", "64x48", "--headless", "--screenshot",
                      (dir / "no-such-folder" / "s.png").string()});
  // The picture's parent folder does not exist, so drawing can succeed and the run must still
  // report the failed write.
  EXPECT_EQ(rc, 1);
  EXPECT_NE(err.str().find("screenshot failed"), std::string::npos) << err.str();
}

}  // namespace
