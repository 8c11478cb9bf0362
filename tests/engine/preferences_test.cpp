/*
 * Checks the code that keeps data on disk: the preference store, the file helpers and the look-up
 * of resources by name. All tests share one fixture that gives each of them its own temporary
 * folder, and the three aliases only split them into named suites. Most results are checked by
 * reading the files back or by opening a second store on the same path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/storage.h"
#include "support/temp_folder.h"

using namespace fontanal::engine;
namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
 protected:
  fontanal::testing::TempFolder dir{"engine"};
};

using PreferencesTest = TempDir;
using FilesTest = TempDir;
using StorageTest = TempDir;

TEST_F(PreferencesTest, ValuesSurviveARestartOfTheStore) {
  const fs::path f = dir / "prefs.json";
  {
    // The inner scope ends this store before the next one opens, so the values read by q can only
    // have come from the file.
    Preferences p(f);
    EXPECT_EQ(p.getInt("levelMaxP1", 0), 0);
    EXPECT_EQ(p.getInt("NumSoluciones", 6), 6);
    p.setInt("levelMaxP1", 7);
    p.setFloat("Conf_music", 0.3f);
    p.setString("name", "x y");
  }
  Preferences q(f);
  EXPECT_EQ(q.getInt("levelMaxP1", 0), 7);
  EXPECT_FLOAT_EQ(q.getFloat("Conf_music", 1.0f), 0.3f);
  EXPECT_EQ(q.getString("name"), "x y");
  // A value read as another kind gives the default.
  EXPECT_EQ(q.getInt("Conf_music", 9), 9);
  q.deleteKey("levelMaxP1");
  EXPECT_FALSE(q.hasKey("levelMaxP1"));
  q.deleteAll();
  // Opened while q is still alive, so the deletion must already have reached the file.
  Preferences r(f);
  EXPECT_FALSE(r.hasKey("Conf_music"));
}

TEST_F(PreferencesTest, ACorruptedFileIsKeptAsideNotOverwritten) {
  const fs::path f = dir / "prefs.json";
  { std::ofstream(f) << "{\"levelMaxP1\": {\"i\": 7"; }
  Preferences p(f);
  EXPECT_EQ(p.getInt("levelMaxP1", 0), 0);
  // The path is not empty, which tells the caller that an unreadable file was found and moved out
  // of the way.
  ASSERT_FALSE(p.setAside().empty());
  EXPECT_EQ(*files::readText(p.setAside()), "{\"levelMaxP1\": {\"i\": 7");
  p.setInt("levelMaxP2", 3);
  // Checked again after a write, since saving new values must not touch the damaged copy.
  EXPECT_EQ(*files::readText(p.setAside()), "{\"levelMaxP1\": {\"i\": 7");
  EXPECT_EQ(Preferences(f).getInt("levelMaxP2", 0), 3);
}

TEST_F(FilesTest, AtomicWriteReplacesOrLeavesTheOldFile) {
  const fs::path f = dir / "gs0.bytes";
  ASSERT_TRUE(files::writeAtomic(f, std::string_view("old")));
  ASSERT_TRUE(files::writeAtomic(f, std::string_view("new")));
  EXPECT_EQ(*files::readText(f), "new");
  // A folder standing where the file should go: the write fails, nothing is lost.
  const fs::path blocked = dir / "blocked";
  // The folder inside keeps the target from being empty, so it cannot simply be replaced by a
  // file.
  fs::create_directories(blocked / "inside");
  std::string why;
  EXPECT_FALSE(files::writeAtomic(blocked, std::string_view("x"), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // No temporary files are left behind.
  int n = 0;
  // Adds 1 for each name containing ".tmp". It runs after the good writes and the failed one, so
  // it covers the clean-up of both.
  for (auto& ent : fs::directory_iterator(dir)) n += ent.path().filename().string().find(".tmp") != std::string::npos;
  EXPECT_EQ(n, 0);
}

TEST_F(FilesTest, JoinRefusesNamesThatLeaveTheFolder) {
  // The backslash is refused too, even on systems where it is an ordinary character in a file
  // name.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b"})
    EXPECT_FALSE(files::join(dir, bad)) << bad;
  EXPECT_EQ(*files::join(dir, "gm12.bytes"), dir / "gm12.bytes");
}

TEST_F(StorageTest, ResourcesByNameFromTheFirstRootThatHasThem) {
  fs::create_directories(dir / "a" / "levels");
  fs::create_directories(dir / "b");
  { std::ofstream(dir / "a" / "levels" / "gm12.bytes") << "A"; }
  { std::ofstream(dir / "b" / "gm12.bytes") << "B"; }
  { std::ofstream(dir / "b" / "so1.bytes") << "S"; }
  Storage s;
  s.setResourceRoots({dir / "a", dir / "b"});
  auto gm = s.loadResource("gm12");
  ASSERT_TRUE(gm);
  // The copy in the first root wins although it lies in a subfolder and the one in the second root
  // lies at the top.
  EXPECT_EQ(std::string(gm->begin(), gm->end()), "A");
  EXPECT_TRUE(s.hasResource("so1"));
  EXPECT_FALSE(s.hasResource("gm13"));
  // From the first root this path would lead to a file that does exist in the second; a name may
  // not step out of its root.
  EXPECT_FALSE(s.loadResource("../b/so1"));
  // Within a root, the first of a stem in path order, folder by folder
  // ("l" before "l-x", though "l-" sorts before "l/" as text).
  fs::create_directories(dir / "a" / "l-x");
  fs::create_directories(dir / "a" / "l");
  fs::create_directories(dir / "a" / "x");
  { std::ofstream(dir / "a" / "l-x" / "gm9.bytes") << "second"; }
  { std::ofstream(dir / "a" / "l" / "gm9.json") << "first"; }
  { std::ofstream(dir / "a" / "x" / "gm9.bytes") << "third"; }
  { std::ofstream(dir / "a" / "l" / "gm9.txt") << "later"; }
  // Set again after the files have changed, so the test does not depend on the storage noticing
  // new files by itself.
  s.setResourceRoots({dir / "a", dir / "b"});
  auto gm9 = s.loadResource("gm9");
  ASSERT_TRUE(gm9);
  // The extension does not count in the look-up: gm9.json wins because its folder comes first and
  // it sorts before gm9.txt there.
  EXPECT_EQ(std::string(gm9->begin(), gm9->end()), "first");
  // A link to a file is a resource; a linked folder is not searched.
  fs::create_directories(dir / "c");
  { std::ofstream(dir / "c" / "only.bytes") << "C"; }
  fs::create_symlink(dir / "c" / "only.bytes", dir / "a" / "linked.bytes");
  fs::create_directory_symlink(dir / "c", dir / "a" / "folder");
  s.setResourceRoots({dir / "a", dir / "b"});
  EXPECT_TRUE(s.hasResource("linked"));
  // Folder "c" is not a root, so this file could only be reached through the linked folder.
  EXPECT_FALSE(s.hasResource("only"));
  s.setUserDataDir(dir / "user");
  // Without a folder of its own, the designer folder is "levels" under the user data folder; one
  // set explicitly replaces it.
  EXPECT_EQ(s.designerDir(), dir / "user" / "levels");
  s.setDesignerDir(dir / "mine");
  EXPECT_EQ(s.designerDir(), dir / "mine");
}

}  // namespace
