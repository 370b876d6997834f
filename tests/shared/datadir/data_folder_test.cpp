// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the folder of level.dat and High.dat, and the first-run copy of the delivered levels.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/datadir/data_folder.h"
#include "tests/support/as_nobody.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// Lays out small builds, installs and user homes below a temporary root, then checks which data
// folder is picked, what gets written and which problem is reported. Tests that must not depend on
// the rights of whoever runs them pass kTestChecks, whose functions answer from the g_ globals;
// these outlive a test, so SetUp and the loop over the layout cases reset them. Planning runs
// before choosing, since choosing may create folders and copy levels. The remaining tests use the
// real checks and inspect the files left behind.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parents and replaces what the file held. The stream is a temporary, closed at
// the end of its statement, so the text can be read back at once.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Every name below `root`, to show that a call created or removed nothing.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> names;
  std::error_code ec;
  // The error_code forms end the walk instead of throwing, so a root that does not exist gives an
  // empty set.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Names only: a file whose contents changed in place would not show in a comparison of two
    // trees.
    names.insert(it->path().string());
  }
  return names;
}

// The checks tests put in place of the real ones: what the probe was asked, and answers that do
// not depend on who runs the test (root may write anywhere).
std::vector<fs::path> g_probed;
fs::path g_readOnly;        // the probe answers no for this folder only
fs::path g_noAccess;        // writeAccess answers EACCES for this folder and below
bool g_diskFull = false;    // freeBytes answers 0
std::uintmax_t g_room = 1u << 30;  // what freeBytes answers otherwise

bool Probe(const fs::path& folder) {
  // Noted before the answer, so a refused folder appears in the list as well.
  g_probed.push_back(folder);
  return folder != g_readOnly;
}
int Access(const fs::path& folder) {
  const std::string f = folder.string(), denied = g_noAccess.string();
  // A match on the start of the path: denying the data home also denies gobbler-vortex inside it,
  // while the parents of the denied folder stay allowed. An empty g_noAccess would match every
  // path, hence the first check.
  return !denied.empty() && f.compare(0, denied.size(), denied) == 0 ? EACCES : 0;
}
std::optional<std::uintmax_t> Room(const fs::path&) {
  return g_diskFull ? std::optional<std::uintmax_t>(0) : std::optional<std::uintmax_t>(g_room);
}
const FolderChecks kTestChecks{Probe, Access, Room};

// Public: the case table's preparations reach into it.
class DataFolderTest : public ::testing::Test {
public:
  // Only root itself is created. The build, prefix and home paths are just names until a test or
  // Installed writes below them, so a test can also begin with a folder missing.
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() /
           ("gv-datadir-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    build = root / "build" / "bin";
    prefix = root / "prefix";
    home = root / "home" / ".local" / "share";
    g_probed.clear();
    g_readOnly.clear();
    g_noAccess.clear();
    g_diskFull = false;
    g_room = 1u << 30;
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner full rights on root again so that the removal can work; the error_code keeps
    // a failure here from throwing out of the teardown.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  // A build's program folder, and an install as the install step lays it out.
  ProgramLayout Portable() const { return ReadProgramLayout(build); }
  // Writes the marker, so calling it changes the tree. Its data line, taken from
  // prefix/lib/gobbler-vortex, leads to prefix/share/gobbler-vortex, the folder whose game
  // subfolder Delivered names.
  ProgramLayout Installed() const {
    Write(prefix / "lib" / "gobbler-vortex" / kInstallMarker, "data=../../share/gobbler-vortex\n");
    return ReadProgramLayout(prefix / "lib" / "gobbler-vortex");
  }
  fs::path Own() const { return build / "gobbler" / "game"; }
  fs::path Delivered() const { return prefix / "share" / "gobbler-vortex" / "game"; }
  fs::path User() const { return home / "gobbler-vortex" / "game"; }
  int Entries(const fs::path& folder) const {
    // Counts direct children only, and throws if the folder does not exist.
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  fs::path root, build, prefix, home;
};

TEST_F(DataFolderTest, TheMarkerBesideTheExecutablesAloneMakesAnInstall) {
  // Exactly one level below root, which the expected paths rely on: "../../share" from root/p
  // lands beside root, and "../share/gv" lands in root/share/gv.
  const fs::path program = root / "p";
  struct Case {
    const char* what;
    const char* marker;  // nullptr: none; "<dir>": a folder of that name
    bool installed;
    fs::path dataRoot;
  };
  // The expected paths hold no "..", and path equality does not resolve dots, so the layout must
  // give its data root already normalized.
  const Case cases[] = {
      {"no marker: the build's layout", nullptr, false, program / "gobbler"},
      {"relative data folder", "data=../../share/gobbler-vortex\n", true, root.parent_path() / "share" / "gobbler-vortex"},
      {"absolute data folder", "data=/opt/gv/data", true, "/opt/gv/data"},
      {"comments, blanks and CRLF", "# written by the install\r\n\r\n  data = ../share/gv \r\n", true, root / "share" / "gv"},
      {"the last data= holds", "data=a\ndata=b\n", true, program / "b"},
      {"other keys are not data", "database=x\n", true, program / "gobbler"},
      {"empty marker: still installed", "", true, program / "gobbler"},
      {"unreadable marker: still installed", "<dir>", true, program / "gobbler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts over for each case, as the marker may have been a folder in one and must be a file in
    // the next.
    fs::remove_all(program);
    fs::create_directories(program);
    // The null check has to come first: building a std::string from a null pointer is undefined.
    if (c.marker != nullptr && std::string(c.marker) == "<dir>") {
      fs::create_directories(program / kInstallMarker);
    } else if (c.marker != nullptr) {
      Write(program / kInstallMarker, c.marker);
    }
    const ProgramLayout layout = ReadProgramLayout(program);
    EXPECT_EQ(layout.installed, c.installed);
    EXPECT_EQ(layout.dataRoot, c.dataRoot);
    EXPECT_EQ(layout.programFolder, program);
    // ProgramFile is given the program folder alone, so it has to arrive at the marker's data root
    // by itself and agree with the layout read above.
    EXPECT_EQ(ProgramFile(program, kImageFolderName), c.dataRoot / "image");
    EXPECT_EQ(ProgramFile(program, kHelpContentsPage), c.dataRoot / "help" / "index.html");
  }
  // A dangling link is a marker too: what it names does not matter.
  fs::remove_all(program);
  fs::create_directories(program);
  // An existence test that follows links would report nothing here, so the marker has to be looked
  // up as a link.
  fs::create_symlink(root / "nowhere", program / kInstallMarker);
  EXPECT_TRUE(ReadProgramLayout(program).installed);
}

TEST(DataHome, FollowsTheXdgRulesAndNeverGivesADoubleSlash) {
  struct Case {
    const char* what;
    UserHome user;
    fs::path expected;
  };
  // Stands for a variable that is not set, as distinct from one set to an empty string; both must
  // fall through to the next source.
  const std::optional<std::string> unset;
  // The three values of a user are XDG_DATA_HOME, HOME and the account's home, tried in that
  // order. A value counts only if it is an absolute path: {"rel/data", "/home/u", ...} passes over
  // the first and gives /home/u/.local/share. If none counts, the result is empty.
  const Case cases[] = {
      {"XDG_DATA_HOME absolute", {"/x/data", "/home/u", "/home/acct"}, "/x/data"},
      {"XDG_DATA_HOME empty", {"", "/home/u", "/home/acct"}, "/home/u/.local/share"},
      {"XDG_DATA_HOME relative", {"rel/data", "/home/u", "/home/acct"}, "/home/u/.local/share"},
      {"XDG_DATA_HOME unset", {unset, "/home/u", "/home/acct"}, "/home/u/.local/share"},
      {"HOME unset: the account's home", {unset, unset, "/home/acct"}, "/home/acct/.local/share"},
      {"HOME empty", {unset, "", "/home/acct"}, "/home/acct/.local/share"},
      {"HOME relative", {unset, "home/u", "/home/acct"}, "/home/acct/.local/share"},
      {"HOME is the root folder", {unset, "/", "/home/acct"}, "/.local/share"},
      {"HOME unset, no account", {unset, unset, ""}, ""},
      {"HOME unset, account home relative", {unset, unset, "acct"}, ""},
      {"XDG_DATA_HOME wins even without a home", {"/x/data", unset, ""}, "/x/data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DataHome(c.user), c.expected);
    // Path equality goes by components and takes repeated slashes as one, so the comparison above
    // would not notice "//"; the text has to be searched.
    EXPECT_EQ(DataHome(c.user).string().find("//"), std::string::npos);
  }
}

// Every way of deciding, each planned (creating nothing) and then chosen for real: the two must
// agree, since --help says what the program will then do.
TEST_F(DataFolderTest, PlanAndChoiceAgreeInEveryLayout) {
  enum class Where { Own, User, Delivered };
  struct Case {
    const char* what;
    bool installed;
    // A plain function pointer, which lambdas without captures convert to. The fixture is
    // therefore handed in as an argument, and the lambdas can use only its public members.
    void (*prepare)(DataFolderTest&);
    Where where;
    const char* problem;  // part of the problem, nullptr: none
    // Expected for the portable layouts only: an install goes to the user's folder without trying
    // its own, even where it could write there.
    bool probes;          // the program folder is probed
  };
  const Case cases[] = {
      {"portable, gobbler/game writable", false,
       [](DataFolderTest& t) { Write(t.Own() / "level.dat", "own"); }, Where::Own, nullptr, true},
      {"portable, gobbler/game missing: gobbler/ decides", false,
       [](DataFolderTest& t) { fs::create_directories(t.Own().parent_path()); }, Where::Own, nullptr, true},
      {"portable, a read-only gobbler/game inside a writable gobbler/", false,
       [](DataFolderTest& t) {
         Write(t.Own() / "level.dat", "own");
         // Only the inner folder refuses. The writable gobbler/ around it must not count, since it
         // decides only while gobbler/game is missing.
         g_readOnly = t.Own();
       },
       Where::User, nullptr, true},
      {"installed, the prefix writable (as for root)", true, [](DataFolderTest&) {}, Where::User, nullptr, false},
      {"installed, the user's folder exists already", true,
       [](DataFolderTest& t) { Write(t.User() / "level.dat", "mine"); }, Where::User, nullptr, false},
      {"installed, the data home is a file", true,
       [](DataFolderTest& t) { Write(t.home, "a file"); }, Where::Delivered, "not a folder", false},
      {"installed, gobbler-vortex is a file", true,
       [](DataFolderTest& t) { Write(t.home / "gobbler-vortex", "a file"); }, Where::Delivered, "gobbler-vortex", false},
      {"installed, the data home may not be written", true,
       [](DataFolderTest& t) {
         fs::create_directories(t.home);
         g_noAccess = t.home;
       },
       Where::Delivered, "Permission denied", false},
      {"installed, the user's folder may not be written, but holds levels", true,
       [](DataFolderTest& t) {
         Write(t.User() / "level.dat", "mine");
         // The levels there can still be read, so the folder stays the choice and the problem only
         // says that nothing can be saved.
         g_noAccess = t.User();
       },
       Where::User, "Permission denied", false},
      {"installed, a full disk", true, [](DataFolderTest&) { g_diskFull = true; }, Where::Delivered,
       "No space left on device", false},
      // Room for the folders and a hall of fame (64 KiB), but not for the copy of the levels.
      {"installed, no room for the copy of the levels", true, [](DataFolderTest&) { g_room = 64 * 1024 + 4; },
       Where::Delivered, "No space left on device", false},
      {"installed, the same room is enough beside the user's own levels", true,
       [](DataFolderTest& t) {
         Write(t.User() / "level.dat", "mine");
         // 65540 bytes: four more than 64 KiB, but fewer than the nine of "delivered" would need
         // on top. The case before fails on that; here the user has levels, nothing is copied, and
         // the room is enough.
         g_room = 64 * 1024 + 4;
       },
       Where::User, nullptr, false},
      {"installed, a full disk under the user's own levels", true,
       [](DataFolderTest& t) {
         Write(t.User() / "level.dat", "mine");
         g_diskFull = true;
       },
       Where::User, "No space left on device", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The choice of the case before may have created the user's folder and its levels, which would
    // decide this one.
    fs::remove_all(root);
    fs::create_directories(root);
    // SetUp runs once for the whole table, so each case has to put the globals back itself.
    g_probed.clear();
    g_readOnly.clear();
    g_noAccess.clear();
    g_diskFull = false;
    g_room = 1u << 30;
    fs::create_directories(build);
    Write(Delivered() / "level.dat", "delivered");
    c.prepare(*this);
    // Has to come before the tree is noted: for an install this call writes the marker, which
    // would otherwise look like something planning had created.
    const ProgramLayout layout = c.installed ? Installed() : Portable();
    const fs::path expected = c.where == Where::Own ? Own() : c.where == Where::User ? User() : c.installed ? Delivered() : Own();

    const std::set<std::string> before = Tree(root);
    const DataFolder plan = PlanDataFolder(layout, home, kTestChecks);
    EXPECT_EQ(Tree(root), before) << "planning creates nothing";
    // Second on purpose, as it may create the user's folder and copy the levels; a plan made after
    // it would see a different tree.
    const DataFolder choice = ChooseDataFolder(layout, home, kTestChecks);
    // One set of expectations for both results, so a plan that differs from the choice in folder,
    // portable flag or problem fails on one of them.
    for (const DataFolder& d : {plan, choice}) {
      EXPECT_EQ(d.folder, expected);
      EXPECT_EQ(d.portable, c.where == Where::Own);
      if (c.problem == nullptr) {
        EXPECT_TRUE(d.writable()) << d.problem;
      } else {
        EXPECT_NE(d.problem.find(c.problem), std::string::npos) << d.problem;
        EXPECT_NE(DescribeDataFolder(d).find("cannot be saved"), std::string::npos);
        EXPECT_NE(ScoresNotKeptNotice(d).find(d.problem), std::string::npos);
      }
      EXPECT_NE(DescribeDataFolder(d).find(expected.string()), std::string::npos);
    }
    // The list holds the probes of the plan and of the choice together.
    EXPECT_EQ(!g_probed.empty(), c.probes);
    for (const fs::path& probed : g_probed) {
      // rfind with position 0 matches only at the start, so this asks whether the probed path
      // begins with the build folder.
      EXPECT_EQ(probed.string().rfind(build.string(), 0), 0u) << "probed " << probed;
    }
    if (c.installed) {
      EXPECT_FALSE(fs::exists(Delivered() / "High.dat"));
      // The one entry is level.dat, written before the choice.
      EXPECT_EQ(Entries(Delivered()), 1) << "nothing is added to the install";
    }
    // Cases with a problem are left out, since in them the folder need not have been written to.
    if (c.where == Where::User && c.problem == nullptr) {
      EXPECT_TRUE(fs::is_regular_file(User() / "level.dat"));
    }
  }
}

TEST_F(DataFolderTest, AnInstallCopiesTheLevelsOnceIntoThePrivateUserFolder) {
  Write(Delivered() / "level.dat", "delivered levels");
  const ProgramLayout layout = Installed();
  // Without the test checks: the real ones answer here, on real folders below root.
  const DataFolder first = ChooseDataFolder(layout, home);
  EXPECT_FALSE(first.portable);
  EXPECT_EQ(first.folder, User());
  EXPECT_TRUE(first.writable()) << first.problem;
  EXPECT_EQ(Contents(User() / "level.dat"), "delivered levels");
  EXPECT_EQ(Entries(User()), 1) << "no temporary file is left beside the copy";
  struct stat st {};
  ASSERT_EQ(::stat((home / "gobbler-vortex").c_str(), &st), 0);
  // The mask keeps the nine permission bits and drops the file type; 0700 means that only the
  // owner can enter.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(DescribeDataFolder(first).find(User().string()), std::string::npos);

  // The user edits the levels; a new install brings other delivered levels. Neither run replaces
  // the user's copy, and both programs, asking the same question, get the same folder.
  Write(User() / "level.dat", "edited levels");
  Write(Delivered() / "level.dat", "new delivered levels");
  // Twice, to show that a second run finds the same folder and still leaves the edited copy alone.
  for (int run = 0; run < 2; ++run) {
    const DataFolder again = ChooseDataFolder(layout, home);
    EXPECT_EQ(again.folder, User());
  }
  EXPECT_EQ(Contents(User() / "level.dat"), "edited levels");
  EXPECT_EQ(Contents(Delivered() / "level.dat"), "new delivered levels");
  EXPECT_EQ(Entries(Delivered()), 1);
}

TEST_F(DataFolderTest, InstallWithoutLevelsStillChoosesTheUserFolder) {
  fs::create_directories(Delivered());
  const DataFolder choice = ChooseDataFolder(Installed(), home);
  EXPECT_EQ(choice.folder, User());
  EXPECT_TRUE(fs::is_directory(User()));
  EXPECT_FALSE(fs::exists(User() / "level.dat"));
}

TEST_F(DataFolderTest, NoDataHomeFallsBackToTheDeliveredLevelsAndSaysWhy) {
  Write(Delivered() / "level.dat", "delivered levels");
  // An empty path is what DataHome gives when no home is known; a relative one must be treated the
  // same way.
  for (const fs::path& dataHome : {fs::path(), fs::path("relative/share")}) {
    SCOPED_TRACE(dataHome.string());
    const DataFolder choice = ChooseDataFolder(Installed(), dataHome, kTestChecks);
    EXPECT_EQ(choice.folder, Delivered());
    EXPECT_FALSE(choice.portable);
    EXPECT_NE(choice.problem.find("no data folder"), std::string::npos) << choice.problem;
    EXPECT_FALSE(fs::exists(root / "relative")) << "a relative data home is ignored, as XDG says";
  }
}

TEST_F(DataFolderTest, SeedFileNeverReplacesAndNeverLeavesHalfACopy) {
  const fs::path source = root / "source.dat";
  const fs::path target = root / "user" / "level.dat";
  // SeedFile does not create the folder of its target; the call with "no such folder" below shows
  // that this counts as a failure.
  fs::create_directories(target.parent_path());
  EXPECT_EQ(SeedFile(source, target), SeedOutcome::NoSource);
  EXPECT_FALSE(fs::exists(target));

  // 1383 equal bytes: a copy cut short would differ in length from its source.
  Write(source, std::string(461 * 3, '\x5a'));
  EXPECT_EQ(SeedFile(source, target), SeedOutcome::Copied);
  EXPECT_EQ(Contents(target), Contents(source));

  Write(target, "mine");
  EXPECT_EQ(SeedFile(source, target), SeedOutcome::Kept);
  EXPECT_EQ(Contents(target), "mine");

  // A dangling link is the user's too (it may point to a drive not mounted yet).
  const fs::path linked = root / "user" / "linked.dat";
  fs::create_symlink(root / "nowhere.dat", linked);
  // The link's target is missing, so a check that follows links would find the name free; the
  // outcome must be Kept, with the link still in place.
  EXPECT_EQ(SeedFile(source, linked), SeedOutcome::Kept);
  EXPECT_TRUE(fs::is_symlink(linked));

  std::string error;
  EXPECT_EQ(SeedFile(source, root / "no such folder" / "level.dat", &error), SeedOutcome::Failed);
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
  // level.dat and linked.dat: none of the calls, the failed one included, left a temporary file in
  // the folder.
  EXPECT_EQ(Entries(root / "user"), 2);
}

TEST(CanCreateFilesIn, TriesForRealAndLeavesNothing) {
  // Named by process id because this test has no fixture to give it a folder of its own.
  const fs::path folder = fs::temp_directory_path() / ("gv-probe-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  EXPECT_TRUE(CanCreateFilesIn(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(CanCreateFilesIn(folder / "missing"));
  // /proc refuses new files even to root, as a read-only mount would.
  EXPECT_FALSE(CanCreateFilesIn("/proc"));
  // A folder its owner may only read. Root creates files through any mode bits, so as root the
  // owner is nobody.
  const auto probe = [&] {
    std::string answers;
    // Read and enter, but no write: creating a file must fail for the owner, until the rights are
    // given back two lines further on.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    answers += CanCreateFilesIn(folder) ? "yes" : "no";
    fs::permissions(folder, fs::perms::owner_all);
    answers += CanCreateFilesIn(folder) ? " yes" : " no";
    return answers + (fs::is_empty(folder) ? " empty" : " left files");
  };
  // Filled in when the probe could not be run as nobody; the message of the skip ends with it.
  std::string why;
  const std::optional<std::string> answers =
      ::geteuid() == 0 ? testing::AsNobody(folder, probe, why) : std::optional<std::string>(probe());
  // The cleanup stands before the skip, which returns from the test and would leave the folder
  // behind.
  fs::permissions(folder, fs::perms::owner_all);
  fs::remove_all(folder);
  if (!answers) GTEST_SKIP() << "the read-only case, as root, " << why;
  // "no" from the folder without write permission, "yes" once it is restored, and "empty" because
  // neither attempt left a file.
  EXPECT_EQ(*answers, "no yes empty") << "a folder its owner may only read, then may write";
}

}  // namespace
}  // namespace gv
