// Choosing the folder of level.dat and High.dat, and the first-run copy of the installed levels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/datadir/data_folder.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Stands for an installed program folder: nothing can be created inside it.
bool ReadOnlyInstall(const fs::path& folder) {
  return folder.string().find("/install") == std::string::npos && CanCreateFilesIn(folder);
}

class DataFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("gv-datadir-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    program = root / "install";
    home = root / "home" / ".local" / "share";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  fs::path Installed() const { return program / "gobbler" / "game"; }
  fs::path User() const { return home / "gobbler-vortex" / "game"; }
  // Names in a folder other than the probe's leftovers.
  int Entries(const fs::path& folder) const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  fs::path root, program, home;
};

TEST_F(DataFolderTest, WritableProgramFolderKeepsThePortableLayout) {
  Write(Installed() / "level.dat", "levels");
  const DataFolder choice = ChooseDataFolder(program, home);
  EXPECT_TRUE(choice.portable);
  EXPECT_EQ(choice.folder, Installed());
  EXPECT_TRUE(choice.problem.empty());
  EXPECT_FALSE(fs::exists(root / "home")) << "a portable program leaves the user's home alone";
  EXPECT_EQ(Entries(Installed()), 1) << "the write probe leaves nothing behind";
  EXPECT_NE(DescribeDataFolder(choice).find(Installed().string()), std::string::npos);
}

TEST_F(DataFolderTest, MissingGameFolderIsDecidedByTheFolderThatWouldHoldIt) {
  fs::create_directories(program / "gobbler");
  const DataFolder choice = ChooseDataFolder(program, home);
  EXPECT_TRUE(choice.portable);
  EXPECT_EQ(choice.folder, Installed());
  EXPECT_FALSE(fs::exists(Installed())) << "choosing creates nothing";
}

TEST_F(DataFolderTest, ReadOnlyInstallCopiesTheLevelsOnceIntoThePrivateUserFolder) {
  Write(Installed() / "level.dat", "delivered levels");
  const DataFolder plan = PlanDataFolder(program, home, ReadOnlyInstall);
  EXPECT_EQ(plan.folder, User());
  EXPECT_FALSE(fs::exists(root / "home")) << "planning creates nothing";
  const DataFolder first = ChooseDataFolder(program, home, ReadOnlyInstall);
  EXPECT_FALSE(first.portable);
  EXPECT_EQ(first.folder, User());
  EXPECT_TRUE(first.problem.empty()) << first.problem;
  EXPECT_EQ(Contents(User() / "level.dat"), "delivered levels");
  EXPECT_EQ(Entries(User()), 1) << "no temporary file is left beside the copy";
  struct stat st {};
  ASSERT_EQ(::stat((home / "gobbler-vortex").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(DescribeDataFolder(first).find(User().string()), std::string::npos);

  // The user edits the levels; a new install brings other delivered levels. Neither run replaces
  // the user's copy, and both programs, asking the same question, get the same folder.
  Write(User() / "level.dat", "edited levels");
  Write(Installed() / "level.dat", "new delivered levels");
  for (int run = 0; run < 2; ++run) {
    const DataFolder again = ChooseDataFolder(program, home, ReadOnlyInstall);
    EXPECT_EQ(again.folder, User());
  }
  EXPECT_EQ(Contents(User() / "level.dat"), "edited levels");
  EXPECT_EQ(Contents(Installed() / "level.dat"), "new delivered levels");
}

TEST_F(DataFolderTest, InstallWithoutLevelsStillChoosesTheUserFolder) {
  fs::create_directories(Installed());
  const DataFolder choice = ChooseDataFolder(program, home, ReadOnlyInstall);
  EXPECT_EQ(choice.folder, User());
  EXPECT_TRUE(fs::is_directory(User()));
  EXPECT_FALSE(fs::exists(User() / "level.dat"));
}

TEST_F(DataFolderTest, UnusableUserFolderFallsBackToTheInstalledLevelsAndSaysWhy) {
  Write(Installed() / "level.dat", "delivered levels");
  // A file where the user's folder should be: it cannot be created, whoever runs the test.
  Write(home / "gobbler-vortex", "not a folder");
  const DataFolder blocked = ChooseDataFolder(program, home, ReadOnlyInstall);
  EXPECT_FALSE(blocked.portable);
  EXPECT_EQ(blocked.folder, Installed());
  EXPECT_NE(blocked.problem.find("gobbler-vortex"), std::string::npos) << blocked.problem;
  EXPECT_NE(DescribeDataFolder(blocked).find("cannot be saved"), std::string::npos);

  const DataFolder noHome = ChooseDataFolder(program, "", ReadOnlyInstall);
  EXPECT_EQ(noHome.folder, Installed());
  EXPECT_FALSE(noHome.problem.empty());
  const DataFolder relativeHome = ChooseDataFolder(program, "relative/share", ReadOnlyInstall);
  EXPECT_EQ(relativeHome.folder, Installed()) << "a relative data home is ignored, as XDG says";
}

TEST_F(DataFolderTest, SeedFileNeverReplacesAndNeverLeavesHalfACopy) {
  const fs::path source = root / "source.dat";
  const fs::path target = root / "user" / "level.dat";
  fs::create_directories(target.parent_path());
  EXPECT_EQ(SeedFile(source, target), SeedOutcome::NoSource);
  EXPECT_FALSE(fs::exists(target));

  Write(source, std::string(461 * 3, '\x5a'));
  EXPECT_EQ(SeedFile(source, target), SeedOutcome::Copied);
  EXPECT_EQ(Contents(target), Contents(source));

  Write(target, "mine");
  EXPECT_EQ(SeedFile(source, target), SeedOutcome::Kept);
  EXPECT_EQ(Contents(target), "mine");

  // A dangling link is the user's too (it may point to a drive not mounted yet).
  const fs::path linked = root / "user" / "linked.dat";
  fs::create_symlink(root / "nowhere.dat", linked);
  EXPECT_EQ(SeedFile(source, linked), SeedOutcome::Kept);
  EXPECT_TRUE(fs::is_symlink(linked));

  std::string error;
  EXPECT_EQ(SeedFile(source, root / "no such folder" / "level.dat", &error), SeedOutcome::Failed);
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
  EXPECT_EQ(Entries(root / "user"), 2);
}

TEST(CanCreateFilesIn, TriesForRealAndLeavesNothing) {
  const fs::path folder = fs::temp_directory_path() / ("gv-probe-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  EXPECT_TRUE(CanCreateFilesIn(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(CanCreateFilesIn(folder / "missing"));
  // /proc refuses new files even to root, as a read-only mount would.
  EXPECT_FALSE(CanCreateFilesIn("/proc"));
  if (::geteuid() != 0) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(CanCreateFilesIn(folder));
    fs::permissions(folder, fs::perms::owner_all);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace gv
