// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the level packs' halls of fame: safe on any file system, one per pack, the same
// through every name of a pack, and High.dat for the data folder's own level.dat.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "shared/datadir/pack_files.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

class PackFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("gv-packfiles-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path Touch(const fs::path& relative) {
    const fs::path file = root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "GVLVL";
    return file;
  }
  fs::path root;
};

TEST(PackName, IsTheFileNameWithoutItsLastExtension) {
  EXPECT_EQ(PackName("/home/ann/packs/spring.gvpack"), "spring");
  EXPECT_EQ(PackName("level.dat"), "level");
  EXPECT_EQ(PackName("my.pack.v2.gvpack"), "my.pack.v2");
  EXPECT_EQ(PackName("noextension"), "noextension");
  EXPECT_EQ(PackName("/x/.gvpack"), ".gvpack");
}

TEST(StableHash, IsFnv1aAndNeverChanges) {
  // The published FNV-1a test values: the halls of fame already on disk depend on them.
  EXPECT_EQ(StableHash(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(StableHash("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(StableHash("foobar"), 0x85944171f73967e8ull);
}

TEST_F(PackFilesTest, HallOfFameNamesAreSafeAndCarryTheHash) {
  struct Case {
    const char* pack;
    const char* safeName;
  };
  const Case cases[] = {
      {"spring.gvpack", "spring"},
      {"Neon Nights (v2).gvpack", "Neon_Nights_v2"},
      {"../../etc/passwd", "passwd"},
      {"Zo\xC3\xAB's levels.gvpack", "Zo_s_levels"},
      {"a:b*c?d|e<f>g\\h\"i.gvpack", "a_b_c_d_e_f_g_h_i"},
      {"CON.gvpack", "CON"},
      {"....gvpack", "pack"},
      {"___.gvpack", "pack"},
      {".hidden", "hidden"},
      {"0123456789012345678901234567890123456789.gvpack", "01234567890123456789012345678901"},
  };
  const std::regex shape("High-[A-Za-z0-9_-]{1,32}-[0-9a-f]{16}\\.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    const std::string name = PackHighScoreFileName(root / "packs" / c.pack);
    EXPECT_TRUE(std::regex_match(name, shape)) << name;
    EXPECT_EQ(name.substr(0, name.size() - 21), std::string("High-") + c.safeName);
    EXPECT_LE(name.size(), 80u);
  }
}

TEST_F(PackFilesTest, TwoPacksNeverShareAHallOfFameAndOnePackKeepsOne) {
  const fs::path a = Touch("one/spring.gvpack");
  const fs::path b = Touch("two/spring.gvpack");
  const fs::path c = Touch("one/Spring.gvpack");
  EXPECT_NE(PackHighScoreFileName(a), PackHighScoreFileName(b)) << "the same name in two folders";
  EXPECT_NE(PackHighScoreFileName(a), PackHighScoreFileName(c)) << "names that differ only in case";

  // Every way to name one pack finds its one hall of fame.
  fs::create_symlink(a, root / "link.gvpack");
  fs::create_directory_symlink(root / "one", root / "alias");
  const fs::path cwd = fs::current_path();
  fs::current_path(root / "two");
  const std::string relative = PackHighScoreFileName(fs::path("..") / "one" / "." / "spring.gvpack");
  fs::current_path(cwd);
  for (const fs::path& other : {root / "link.gvpack", root / "alias" / "spring.gvpack",
                                root / "two" / ".." / "one" / "spring.gvpack"}) {
    SCOPED_TRACE(other.string());
    EXPECT_EQ(PackHighScoreFileName(other), PackHighScoreFileName(a));
  }
  EXPECT_EQ(relative, PackHighScoreFileName(a));
  // A link is named after its target: the name is part of the file name, the hash decides.
  EXPECT_EQ(PackHighScoreFileName(root / "link.gvpack").substr(0, 12), "High-spring-");
}

TEST_F(PackFilesTest, TheDataFolderLevelFileKeepsHighDat) {
  const fs::path data = root / "data" / "game";
  const fs::path levels = Touch("data/game/level.dat");
  const fs::path elsewhere = Touch("packs/level.dat");
  fs::create_symlink(levels, root / "link.dat");
  fs::create_hard_link(levels, root / "hard.dat");

  EXPECT_EQ(PackHighScoreFile(data, levels), data / "High.dat");
  EXPECT_EQ(PackHighScoreFile(data, root / "link.dat"), data / "High.dat");
  EXPECT_EQ(PackHighScoreFile(data, root / "hard.dat"), data / "High.dat");
  EXPECT_EQ(PackHighScoreFile(data, root / "data" / "game" / ".." / "game" / "level.dat"), data / "High.dat");
  EXPECT_TRUE(IsDataFolderLevelFile(data, levels));
  EXPECT_FALSE(IsDataFolderLevelFile(data, elsewhere));

  // Another folder's level.dat is a pack like any other, kept beside High.dat, never as it.
  const fs::path other = PackHighScoreFile(data, elsewhere);
  EXPECT_EQ(other.parent_path(), data);
  EXPECT_NE(other.filename(), "High.dat");
  EXPECT_EQ(other.filename().string().substr(0, 11), "High-level-");
  // A pack that does not exist (yet) still has its name.
  EXPECT_EQ(PackHighScoreFile(data, root / "gone.gvpack").parent_path(), data);
}

}  // namespace
}  // namespace gv
