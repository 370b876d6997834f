// SPDX-License-Identifier: GPL-3.0-or-later
// An installed game, as its users use it: `cmake --install` into a scratch prefix, a game played to
// the hall of fame and a level deleted in the editor, both started through the commands in games/.
// The levels and the hall of fame end up in the user's data folder, the two programs share them,
// and not one installed file or folder changes.
//
// InstalledReadOnly: a user without write access to the install. As root, permission bits do not
// stop writes, so the programs then run as `nobody`; as another user, the prefix is made read-only
// instead. What `nobody` must read (the session scripts, the shots) lies in a scratch folder it may
// enter, since the checkout may lie in a folder only its owner enters.
// InstalledWritable: whoever runs the test, root included, with a prefix they could write: an
// installed program still never writes, creates or probes anything there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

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
// A path as one word of a shell command, whatever it holds (a quote within is closed, escaped, reopened).
std::string Quoted(const fs::path& path) {
  std::string word = "'";
  for (const char c : path.string()) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Every name below `root` with its bytes (a link: its target), mode and change times, to show that
// nothing changed: a file created and removed again (a write probe) changes its folder's times.
using Entry = std::tuple<std::vector<std::uint8_t>, std::uint32_t, std::int64_t, std::int64_t>;
std::map<std::string, Entry> Snapshot(const fs::path& root) {
  std::map<std::string, Entry> files;
  const auto add = [&files](const fs::path& path, const std::string& rel) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    std::vector<std::uint8_t> bytes;
    if (S_ISLNK(st.st_mode)) {
      const std::string target = fs::read_symlink(path).string();
      bytes.assign(target.begin(), target.end());
    } else if (S_ISREG(st.st_mode)) {
      bytes = ReadBytes(path);
    }
    const std::int64_t mtime = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const std::int64_t ctime = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    files[rel] = {bytes, static_cast<std::uint32_t>(st.st_mode), mtime, ctime};
  };
  add(root, ".");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    add(entry.path(), fs::relative(entry.path(), root).string());
  }
  return files;
}

void ExpectUnchanged(const std::map<std::string, Entry>& before, const std::map<std::string, Entry>& after) {
  for (const auto& [name, entry] : before) {
    const auto found = after.find(name);
    if (found == after.end()) {
      ADD_FAILURE() << name << " is gone";
      continue;
    }
    EXPECT_EQ(std::get<0>(found->second), std::get<0>(entry)) << name << ": its bytes changed";
    EXPECT_EQ(std::get<1>(found->second), std::get<1>(entry)) << name << ": its mode changed";
    EXPECT_EQ(std::get<2>(found->second), std::get<2>(entry)) << name << ": modified (a write, or a name made or removed in it)";
    EXPECT_EQ(std::get<3>(found->second), std::get<3>(entry)) << name << ": changed";
  }
  for (const auto& [name, entry] : after) EXPECT_TRUE(before.count(name)) << name << " was added to the install";
}

// Copies every session script of the tests (and the sanitizers' leak suppressions) into `folder`,
// keeping their places relative to each other (they source one another), readable by all.
void CopyScripts(const fs::path& folder) {
  const fs::path tests = fs::path(GV_SOURCE_DIR) / "tests";
  for (const auto& entry : fs::recursive_directory_iterator(tests)) {
    if (!entry.is_regular_file() || (entry.path().extension() != ".sh" && entry.path().extension() != ".supp")) continue;
    const fs::path copy = folder / fs::relative(entry.path(), fs::path(GV_SOURCE_DIR));
    fs::create_directories(copy.parent_path());
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) fs::permissions(it->path(), fs::perms::owner_all | fs::perms::group_read |
                                                           fs::perms::group_exec | fs::perms::others_read |
                                                           fs::perms::others_exec);
  }
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// Gives every folder and file below `root` the modes an install gives them (a umask of 077 would
// leave them to their owner).
void ReadableByAll(const fs::path& root) {
  std::error_code ec;
  const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto searchable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink()) continue;
    fs::permissions(it->path(), it->is_directory() ? readable | searchable : readable, fs::perm_options::add, ec);
  }
  fs::permissions(root, readable | searchable, fs::perm_options::add, ec);
}

void MakeWritableAgain(const fs::path& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
  }
  fs::permissions(root, fs::perms::owner_write, fs::perm_options::add, ec);
}

// The scratch install, the user's home and the scripts, for both kinds of user.
class InstalledGame : public ::testing::Test {
protected:
  // Installs into the scratch prefix. `readOnly`: the install is one the user cannot write (as
  // root, the programs then run as nobody); otherwise they run as whoever runs the test.
  void Prepare(bool readOnly) {
    for (const char* tool : {"Xvfb", "xauth", "xdotool", "import", "compare"}) {
      if (!Have(tool)) GTEST_SKIP() << "needs " << tool;
    }
    asNobody = readOnly && ::geteuid() == 0;
    if (asNobody) {
      if (!Have("setpriv")) GTEST_SKIP() << "running as root needs setpriv to run the programs as nobody";
      if (!Shell("setpriv --reuid=65534 --regid=65534 --clear-groups true")) {
        GTEST_SKIP() << "cannot run as nobody here (setpriv refused), and a read-only bind mount needs the same rights";
      }
    }
    // nobody must reach the scripts, the install and the shots, all below the scratch folder.
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    prefix = scratch / "prefix";
    home = scratch / "home";
    scripts = scratch / "scripts";
    shots = scratch / "shots";
    runtime = scratch / "runtime";
    CopyScripts(scripts);
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directories(shots);
    if (asNobody) {
      for (const fs::path& folder : {home, runtime, shots}) {
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNogroup), 0);
      }
      // A checkout in a folder only its owner may enter (a 0700 home) cannot be read by nobody:
      // say so plainly instead of failing on "Permission denied" somewhere in a script.
      if (!Shell(AsUser("test -r " + Quoted(scripts / "tests/e2e/unusable_home_session.sh") + " -a -w " + Quoted(shots)))) {
        GTEST_SKIP() << "nobody cannot reach the scratch folder " << scratch.path() << " (TMPDIR in a private folder?)";
      }
    }
    ASSERT_TRUE(Shell("cmake --install " + Quoted(GV_BUILD_DIR) + " --prefix " + Quoted(prefix) + " > " +
                      Quoted(scratch / "install.log") + " 2>&1"))
        << "see " << (scratch / "install.log");
    ReadableByAll(prefix);
  }
  void TearDown() override {
    if (!prefix.empty() && fs::exists(prefix)) MakeWritableAgain(prefix);
    // The shots stay for a look after the scratch folder is gone.
    if (!shots.empty() && fs::exists(shots)) {
      const fs::path kept = fs::path(GV_XVFB_SHOTS) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::error_code ec;
      fs::remove_all(kept, ec);
      fs::create_directories(kept, ec);
      fs::copy(shots, kept, fs::copy_options::recursive, ec);
    }
  }

  void MakePrefixReadOnly() {
    if (asNobody) return;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    }
    fs::permissions(prefix, fs::perms::owner_write, fs::perm_options::remove);
  }

  // Runs `command` as the user of the test: nobody when the test runs as root on a read-only install.
  std::string AsUser(const std::string& command) const {
    // TMPDIR: the X server session's folder lies where this user may write.
    std::string env = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + Quoted(home) +
                      " XDG_RUNTIME_DIR=" + Quoted(runtime) + " TMPDIR=" + Quoted(runtime) + " ";
    // A sanitizer build's programs read the leak suppressions: the copy this user may read.
    if (std::getenv("LSAN_OPTIONS") != nullptr) {
      env += "LSAN_OPTIONS=" + Quoted("suppressions=\"" + (scripts / "tests" / "lsan.supp").string() + "\"") + " ";
    }
    if (!asNobody) return env + command;
    return "setpriv --reuid=65534 --regid=65534 --clear-groups " + env + command;
  }
  fs::path Script(const char* relative) const { return scripts / relative; }
  // The start of a command run in an X server of its own (the copy of tests/support/xvfb_session.sh
  // this user may read), on a display no other session uses.
  std::string InXServer(const char* screen) const {
    return "bash " + Quoted(Script("tests/support/xvfb_session.sh")) + " --screen " + screen + " -- ";
  }
  fs::path Command(const char* name) const { return prefix / "games" / name; }
  fs::path Delivered() const { return prefix / "share" / "gobbler-vortex" / "game"; }
  fs::path User() const { return home / ".local" / "share" / "gobbler-vortex" / "game"; }

  // The installed levels: a corridor where the first life ends after one pellet, then enough
  // levels to fill the editor's list.
  std::vector<std::uint8_t> DeliverTestLevels() {
    std::vector<LevelRecord> levels{gv::testing::CaughtInACorridorLevel()};
    for (int i = 2; i <= 40; ++i) {
      levels.push_back(gv::testing::LevelFromAscii({"#G.#", "#..#", "#R.#"}, "Level " + std::to_string(i)));
    }
    const std::vector<std::uint8_t> delivered = gv::testing::LevelFileBytes(levels);
    gv::testing::WriteBytes(Delivered() / "level.dat", delivered);
    ReadableByAll(Delivered());
    return delivered;
  }

  // A game to the hall of fame and a level deleted in Mapsmith, through the commands; then the
  // user's files are checked.
  void PlayAndEdit(const std::vector<std::uint8_t>& delivered) {
    // --help names the user's folder before anything was made there.
    const std::string help = (scratch / "help.txt").string();
    ASSERT_TRUE(Shell(AsUser(Quoted(Command("mapsmith")) + " --help > " + Quoted(help) + " 2>&1")));
    {
      std::ifstream in(help);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find(User().string()), std::string::npos) << text;
      EXPECT_NE(text.find("Usage: mapsmith"), std::string::npos) << text;
    }
    EXPECT_FALSE(fs::exists(User())) << "--help creates nothing";

    const fs::path gameShots = shots / "game";
    fs::create_directories(gameShots);
    if (asNobody) {
      ASSERT_EQ(::chown(gameShots.c_str(), kNobody, kNogroup), 0);
    }
    const std::string game = AsUser(InXServer("1280x1024x24") + "bash " +
                                    Quoted(Script("tests/game/qt/play_to_game_over.sh")) + " " +
                                    Quoted(Command("gobbler-vortex")) + " " + Quoted(gameShots) + " 'Read Only' > " +
                                    Quoted(shots / "game.log") + " 2>&1");
    ASSERT_TRUE(Shell(game)) << "see " << GV_XVFB_SHOTS;

    ASSERT_TRUE(fs::is_regular_file(User() / "level.dat"));
    EXPECT_EQ(ReadBytes(User() / "level.dat"), delivered) << "the first run copies the installed levels";
    const std::vector<std::uint8_t> high = ReadBytes(User() / "High.dat");
    ASSERT_EQ(high.size(), 160u);
    const std::vector<std::uint8_t> first = {'R', 'e', 'a', 'd', ' ', 'O', 'n', 'l', 'y', ' ', 1, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(high.begin(), high.begin() + 16), first);

    // The editor deletes a level of the same copy.
    const std::string edit = AsUser(InXServer("1024x768x24") + "bash " +
                                    Quoted(Script("tests/editor/mapsmith_xvfb_script.sh")) + " delete " +
                                    Quoted(Command("mapsmith")) + " " + Quoted(shots / "mapsmith.log") + " > " +
                                    Quoted(shots / "editor.log") + " 2>&1");
    ASSERT_TRUE(Shell(edit)) << "see " << GV_XVFB_SHOTS;
    const std::vector<std::uint8_t> edited = ReadBytes(User() / "level.dat");
    ASSERT_GE(edited.size(), 2u);
    EXPECT_EQ(edited[0] | (edited[1] << 8), 39) << "the editor deleted a level of the user's copy";
    EXPECT_EQ(ReadBytes(User() / "High.dat"), high);

    // The user's folders are private, as data folders are.
    struct stat st {};
    ASSERT_EQ(::stat((home / ".local" / "share" / "gobbler-vortex").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }

  gv::testing::TempFolder scratch;
  bool asNobody = false;
  fs::path prefix, home, scripts, shots, runtime;
};

using InstalledReadOnly = InstalledGame;
using InstalledWritable = InstalledGame;

TEST_F(InstalledReadOnly, PlayAndEditKeepTheUsersFilesInTheUsersFolder) {
  ASSERT_NO_FATAL_FAILURE(Prepare(/*readOnly=*/true));
  if (IsSkipped()) return;
  const std::vector<std::uint8_t> delivered = DeliverTestLevels();
  MakePrefixReadOnly();
  const auto before = Snapshot(prefix);
  ASSERT_NO_FATAL_FAILURE(PlayAndEdit(delivered));
  ExpectUnchanged(before, Snapshot(prefix));
}

// Run as root (where CI runs), the install could be written: the programs must leave it alone all
// the same, without so much as a probe file made and removed again.
TEST_F(InstalledWritable, PlayAndEditLeaveAWritablePrefixByteForByte) {
  ASSERT_NO_FATAL_FAILURE(Prepare(/*readOnly=*/false));
  if (IsSkipped()) return;
  const std::vector<std::uint8_t> delivered = DeliverTestLevels();
  const auto before = Snapshot(prefix);
  ASSERT_NO_FATAL_FAILURE(PlayAndEdit(delivered));
  ExpectUnchanged(before, Snapshot(prefix));
  EXPECT_FALSE(fs::exists(Delivered() / "High.dat"));
}

// A user whose data folder cannot be made (HOME is a file): the game still plays the installed
// levels and says in its window that it keeps no score, Mapsmith says at start why it cannot save,
// and neither writes anything anywhere.
TEST_F(InstalledReadOnly, AnUnusableDataFolderIsExplainedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Prepare(/*readOnly=*/true));
  if (IsSkipped()) return;
  MakePrefixReadOnly();
  const auto before = Snapshot(prefix);
  fs::remove_all(home);
  gv::testing::WriteBytes(home, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
  const fs::path logs = shots / "unusable-home";
  fs::create_directories(logs);
  if (asNobody) {
    ASSERT_EQ(::chown(logs.c_str(), kNobody, kNogroup), 0);
  }

  // --help says the same as the programs then do.
  for (const char* command : {"gobbler-vortex", "mapsmith"}) {
    const std::string help = (scratch / "help.txt").string();
    ASSERT_TRUE(Shell(AsUser(Quoted(Command(command)) + " --help > " + Quoted(help) + " 2>&1")));
    std::ifstream in(help);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("cannot be saved"), std::string::npos) << command << ": " << text;
    EXPECT_NE(text.find(Delivered().string()), std::string::npos) << command << ": " << text;
  }

  const std::string session = AsUser(InXServer("1024x768x24") + "bash " +
                                     Quoted(Script("tests/e2e/unusable_home_session.sh")) + " " +
                                     Quoted(Command("gobbler-vortex")) + " " + Quoted(Command("mapsmith")) + " " +
                                     Quoted(logs) + " > " + Quoted(logs / "session.log") + " 2>&1");
  ASSERT_TRUE(Shell(session)) << "see " << GV_XVFB_SHOTS << " (session.log gives the step that failed)";
  for (const char* log : {"game.log", "editor.log"}) {
    const std::vector<std::uint8_t> bytes = ReadBytes(logs / log);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("cannot be saved"), std::string::npos) << log << ": " << text;
  }
  EXPECT_EQ(ReadBytes(home), (std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'}));
  ExpectUnchanged(before, Snapshot(prefix));
}

}  // namespace
}  // namespace gv
