// An installed game, as a user without write access to the install uses it: `cmake --install` into
// a prefix the user cannot write, a game played to the hall of fame and a level deleted in the
// editor, both started through the commands in bin/. The levels and the hall of fame end up in the
// user's data folder, the two programs share them, and not one installed file changes.
//
// As root, permission bits do not stop writes, so the programs then run as `nobody`; as another
// user, the prefix is made read-only instead.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using gv::testing::ReadBytes;

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }
bool Have(const char* tool) { return Shell(std::string("command -v ") + tool + " >/dev/null 2>&1"); }
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Every file below `root` with its bytes and mode, to show that nothing changed.
std::map<std::string, std::pair<std::vector<std::uint8_t>, fs::perms>> Snapshot(const fs::path& root) {
  std::map<std::string, std::pair<std::vector<std::uint8_t>, fs::perms>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      files[rel] = {{}, fs::perms::none};
    } else if (entry.is_regular_file()) {
      files[rel] = {ReadBytes(entry.path()), entry.status().permissions()};
    } else {
      files[rel + "/"] = {{}, entry.status().permissions()};
    }
  }
  return files;
}

void MakeWritableAgain(const fs::path& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
  }
  fs::permissions(root, fs::perms::owner_write, fs::perm_options::add, ec);
}

class InstalledReadOnly : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
      if (!Have(tool)) GTEST_SKIP() << "needs " << tool;
    }
    asRoot = ::geteuid() == 0;
    if (asRoot) {
      if (!Have("setpriv")) GTEST_SKIP() << "running as root needs setpriv to run the programs as nobody";
      if (!Shell("setpriv --reuid=65534 --regid=65534 --clear-groups true")) {
        GTEST_SKIP() << "cannot run as nobody here (setpriv refused), and a read-only bind mount needs the same rights";
      }
      // nobody must reach the scripts and the install.
      fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    }
    prefix = scratch / "prefix";
    home = scratch / "home";
    // A folder per test, since ctest runs the two at once.
    shots = fs::path(GV_XVFB_SHOTS) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(shots);
    runtime = scratch / "runtime";
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directories(shots);
    if (asRoot) {
      ASSERT_EQ(::chown(home.c_str(), kNobody, kNogroup), 0);
      ASSERT_EQ(::chown(runtime.c_str(), kNobody, kNogroup), 0);
      ASSERT_EQ(::chown(shots.c_str(), kNobody, kNogroup), 0);
    }
  }
  void TearDown() override {
    if (!prefix.empty() && fs::exists(prefix)) MakeWritableAgain(prefix);
  }

  // Runs `command` as the user of the test: nobody when the test runs as root.
  std::string AsUser(const std::string& command) const {
    const std::string env = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + Quoted(home) +
                            " XDG_RUNTIME_DIR=" + Quoted(runtime) + " ";
    if (!asRoot) return env + command;
    return "setpriv --reuid=65534 --regid=65534 --clear-groups " + env + command;
  }

  fs::path Installed() const { return prefix / GV_INSTALL_PROGRAM_DIR / "gobbler" / "game"; }
  fs::path User() const { return home / ".local" / "share" / "gobbler-vortex" / "game"; }

  gv::testing::TempFolder scratch;
  bool asRoot = false;
  fs::path prefix, home, runtime, shots;
};

TEST_F(InstalledReadOnly, PlayAndEditKeepTheUsersFilesInTheUsersFolder) {
  ASSERT_TRUE(Shell("cmake --install " + Quoted(GV_BUILD_DIR) + " --prefix " + Quoted(prefix) + " > " +
                  Quoted(scratch / "install.log") + " 2>&1"))
      << "see " << (scratch / "install.log");
  // The installed levels: a corridor where the first life ends after one pellet, then enough
  // levels to fill the editor's list.
  std::vector<LevelRecord> levels{gv::testing::CaughtInACorridorLevel()};
  for (int i = 2; i <= 40; ++i) {
    levels.push_back(gv::testing::LevelFromAscii({"#G.#", "#..#", "#R.#"}, "Level " + std::to_string(i)));
  }
  const std::vector<std::uint8_t> delivered = gv::testing::LevelFileBytes(levels);
  gv::testing::WriteBytes(Installed() / "level.dat", delivered);
  if (!asRoot) {
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    }
    fs::permissions(prefix, fs::perms::owner_write, fs::perm_options::remove);
  }
  const auto before = Snapshot(prefix);

  // --help names the user's folder before anything was made there.
  const std::string help = (scratch / "help.txt").string();
  ASSERT_TRUE(Shell(AsUser(Quoted(prefix / "bin" / "mapsmith") + " --help > '" + help + "' 2>&1")));
  {
    std::ifstream in(help);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(User().string()), std::string::npos) << text;
  }
  EXPECT_FALSE(fs::exists(User())) << "--help creates nothing";

  // A game to the hall of fame.
  const std::string game = AsUser("xvfb-run -a -s '-screen 0 1280x1024x24' bash " +
                                  Quoted(fs::path(GV_SOURCE_DIR) / "tests/game/qt/play_to_game_over.sh") + " " +
                                  Quoted(prefix / "bin" / "gobbler-vortex") + " " + Quoted(shots / "game") +
                                  " 'Read Only' > " + Quoted(shots / "game.log") + " 2>&1");
  if (asRoot) {
    fs::create_directories(shots / "game");
    ASSERT_EQ(::chown((shots / "game").c_str(), kNobody, kNogroup), 0);
  }
  ASSERT_TRUE(Shell(game)) << "see " << shots;

  ASSERT_TRUE(fs::is_regular_file(User() / "level.dat"));
  EXPECT_EQ(ReadBytes(User() / "level.dat"), delivered) << "the first run copies the installed levels";
  const std::vector<std::uint8_t> high = ReadBytes(User() / "High.dat");
  ASSERT_EQ(high.size(), 160u);
  const std::vector<std::uint8_t> first = {'R', 'e', 'a', 'd', ' ', 'O', 'n', 'l', 'y', ' ', 1, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(high.begin(), high.begin() + 16), first);

  // The editor deletes a level of the same copy.
  const std::string edit = AsUser("xvfb-run -a -s '-screen 0 1024x768x24' bash " +
                                  Quoted(fs::path(GV_SOURCE_DIR) / "tests/editor/mapsmith_xvfb_script.sh") + " delete " +
                                  Quoted(prefix / "bin" / "mapsmith") + " " + Quoted(shots / "mapsmith.log") + " > " +
                                  Quoted(shots / "editor.log") + " 2>&1");
  ASSERT_TRUE(Shell(edit)) << "see " << shots;
  const std::vector<std::uint8_t> edited = ReadBytes(User() / "level.dat");
  ASSERT_GE(edited.size(), 2u);
  EXPECT_EQ(edited[0] | (edited[1] << 8), 39) << "the editor deleted a level of the user's copy";
  EXPECT_EQ(ReadBytes(User() / "High.dat"), high);

  // Nothing of the install changed, and nothing was added to it.
  const auto after = Snapshot(prefix);
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [name, file] : before) {
    const auto found = after.find(name);
    ASSERT_NE(found, after.end()) << name << " is gone";
    EXPECT_TRUE(found->second == file) << name << " changed";
  }
  for (const auto& [name, file] : after) EXPECT_TRUE(before.count(name)) << name << " was added to the install";

  // The user's folders are private, as data folders are.
  struct stat st {};
  ASSERT_EQ(::stat((home / ".local" / "share" / "gobbler-vortex").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A user whose data folder cannot be made (HOME is a file): the game still plays the installed
// levels, Mapsmith says at start why it cannot save, and neither writes anything anywhere.
TEST_F(InstalledReadOnly, AnUnusableDataFolderIsExplainedAndChangesNothing) {
  ASSERT_TRUE(Shell("cmake --install " + Quoted(GV_BUILD_DIR) + " --prefix " + Quoted(prefix) + " > " +
                    Quoted(scratch / "install.log") + " 2>&1"))
      << "see " << (scratch / "install.log");
  if (!asRoot) {
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    }
    fs::permissions(prefix, fs::perms::owner_write, fs::perm_options::remove);
  }
  const auto before = Snapshot(prefix);
  fs::remove_all(home);
  gv::testing::WriteBytes(home, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
  const fs::path logs = shots / "unusable-home";
  fs::create_directories(logs);
  if (asRoot) {
    ASSERT_EQ(::chown(logs.c_str(), kNobody, kNogroup), 0);
  }

  const std::string session = AsUser("xvfb-run -a -s '-screen 0 1024x768x24' bash " +
                                     Quoted(fs::path(GV_SOURCE_DIR) / "tests/e2e/unusable_home_session.sh") + " " +
                                     Quoted(prefix / "bin" / "gobbler-vortex") + " " +
                                     Quoted(prefix / "bin" / "mapsmith") + " " + Quoted(logs) + " > " +
                                     Quoted(logs / "session.log") + " 2>&1");
  ASSERT_TRUE(Shell(session)) << "see " << logs << " (session.log gives the step that failed)";
  for (const char* log : {"game.log", "editor.log"}) {
    const std::vector<std::uint8_t> bytes = ReadBytes(logs / log);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("cannot be saved"), std::string::npos) << log << ": " << text;
  }
  EXPECT_EQ(ReadBytes(home), (std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'}));
  EXPECT_TRUE(Snapshot(prefix) == before) << "the install changed";
}

}  // namespace
}  // namespace gv
