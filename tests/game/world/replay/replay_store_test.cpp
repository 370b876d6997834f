// SPDX-License-Identifier: GPL-3.0-or-later
// The replays folder: names by age, the listing, the replay of each place of the hall of fame,
// and what the folder keeps.

#include "game/world/replay/replay_store.h"

#include <gtest/gtest.h>

#include "game/world/highscores/high_score_file.h"
#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kSomeTime = 1'700'000'000;

// The length is fixed at 100 ticks; time, score, name and level are what the tests vary. A null
// name means the game took no place in the hall of fame.
Replay Game(std::int64_t at, std::int32_t score = 10, const char* hallName = nullptr, std::int16_t level = 2) {
  Replay r;
  r.recordedAt = at;
  r.pack = "level.dat";
  r.result = {.score = score, .level = level, .ticks = 100};
  if (hallName != nullptr) {
    r.inHallOfFame = true;
    // Stored in the same form as in Entry; the two would not compare equal if one of them kept the
    // raw text.
    r.hallOfFameName = StoredHighScoreName(hallName);
  }
  return r;
}

HighScoreEntry Entry(const char* name, std::int32_t score, std::int16_t level = 2) {
  return {.name = StoredHighScoreName(name), .level = level, .score = score};
}

std::vector<std::string> Names(const std::vector<ReplayListing>& listings) {
  std::vector<std::string> names;
  for (const ReplayListing& l : listings) names.push_back(l.file.filename().string());
  return names;
}

// Covers names, order, files to be passed over, and the round trip of a replay's content through
// the disk.
TEST(ReplayStore, FilesAreNamedByTheirEndAndNewerGamesSortFirst) {
  testing::TempFolder dir;
  const fs::path folder = ReplayFolder(dir.path() / "game");
  EXPECT_EQ(folder, dir.path() / "game" / "replays");
  EXPECT_TRUE(ListReplays(folder).empty()) << "no folder, no replays";

  // Two games end in the same second, so the second gets -02 where the first got -01. The last one
  // saved is a day (86400 seconds) older than the first, so the order of saving cannot pass for
  // the order of age.
  for (const std::int64_t at : {kSomeTime, kSomeTime, kSomeTime + 1, kSomeTime - 86400}) {
    const FileResult<fs::path> saved = SaveReplay(folder, Game(at));
    ASSERT_TRUE(saved.ok()) << saved.status.Message();
  }
  // Of these four, only broken.gvr belongs in the listing: the others have another extension, a
  // leading dot, or are a folder. A damaged replay is listed with its fault and not hidden.
  testing::WriteBytes(folder / "notes.txt", {1, 2, 3});
  testing::WriteBytes(folder / ".half.gvr", {1});
  testing::WriteBytes(folder / "broken.gvr", {'G', 'V'});
  fs::create_directory(folder / "folder.gvr");

  const std::vector<ReplayListing> listed = ListReplays(folder);
  // Names sort in descending order, so "broken" comes before those that begin with a digit, and
  // -02 comes before -01 of the same second.
  EXPECT_EQ(Names(listed), (std::vector<std::string>{"broken.gvr", "20231114-221321-01.gvr", "20231114-221320-02.gvr",
                                                     "20231114-221320-01.gvr", "20231113-221320-01.gvr"}));
  EXPECT_EQ(listed[0].reading.fault, ReplayFault::Damaged);
  EXPECT_TRUE(listed[1].reading.ok());
  EXPECT_EQ(listed[1].reading.replay, Game(kSomeTime + 1));
}

TEST(ReplayStore, EachPlaceFindsTheReplayOfItsResultTheOlderOfEqualOnesTheBetterPlace) {
  testing::TempFolder dir;
  // Saved oldest first. The two Bobs with 400 at level 2 differ only in time, and "Gone" has the
  // best score but no entry in the table below.
  for (const Replay& r : {Game(kSomeTime, 500, "Ann"), Game(kSomeTime + 10, 400, "Bob"), Game(kSomeTime + 20, 400, "Bob"),
                          Game(kSomeTime + 30, 400, "Bob", 3), Game(kSomeTime + 40, 300), Game(kSomeTime + 50, 900, "Gone")}) {
    ASSERT_TRUE(SaveReplay(dir.path(), r).ok());
  }
  HighScoreTable table{};
  table[0] = Entry("Ann", 500);
  table[1] = Entry("Bob", 400);
  table[2] = Entry("Bob", 400);
  table[3] = Entry("Bob", 400);  // a third equal result whose replay is not kept
  table[4] = Entry("Bob", 400, 3);
  table[5] = Entry("Cy", 300);   // a result of a game without a place's replay

  const std::vector<ReplayListing> listed = ListReplays(dir.path());
  const std::vector<std::optional<std::size_t>> places = ReplaysOfPlaces(listed, table);
  ASSERT_EQ(places.size(), 10u);
  // Takes a place counted from 1 and gives the time of its replay, or -1 if it has none. The time
  // identifies the replay, as each of the six has its own.
  const auto at = [&](std::size_t place) { return places[place - 1] ? listed[*places[place - 1]].reading.replay.recordedAt : -1; };
  EXPECT_EQ(at(1), kSomeTime);
  EXPECT_EQ(at(2), kSomeTime + 10) << "the older of two equal results holds the better place";
  EXPECT_EQ(at(3), kSomeTime + 20);
  EXPECT_EQ(at(4), -1);
  EXPECT_EQ(at(5), kSomeTime + 30) << "another level is another result";
  EXPECT_EQ(at(6), -1) << "a game that took no place is no place's";
  for (std::size_t place = 7; place <= 10; ++place) EXPECT_EQ(at(place), -1) << "empty place " << place;
}

TEST(ReplayStore, PruningKeepsTheLatestAndThoseOfThePlaces) {
  testing::TempFolder dir;
  HighScoreTable table{};
  // Thirty games one second apart, with scores falling from 1000 to 971. The placed ones are the
  // oldest, so age alone would remove them.
  for (int i = 0; i < 30; ++i) {
    // The oldest three hold places 1 to 3.
    const bool placed = i < 3;
    ASSERT_TRUE(SaveReplay(dir.path(), Game(kSomeTime + i, 1000 - i, placed ? "Old" : nullptr)).ok());
    if (placed) table[static_cast<std::size_t>(i)] = Entry("Old", 1000 - i);
  }
  testing::WriteBytes(dir.path() / "19990101-000000-01.gvr", {0});  // damaged and old
  testing::WriteBytes(dir.path() / "keep-me.txt", {0});

  // Of 31 replays the latest 20 and the 3 with places stay, so 8 go: the damaged one of 1999 and
  // games 3 to 9.
  EXPECT_EQ(PruneReplays(dir.path(), table), 30 + 1 - 20 - 3);
  std::vector<std::string> left = Names(ListReplays(dir.path()));
  ASSERT_EQ(left.size(), 23u);
  EXPECT_EQ(left.front(), "20231114-221349-01.gvr") << "the newest";
  // Game 10 of 0 to 29, ten seconds after the first, is the oldest kept for its age alone.
  EXPECT_EQ(left[19], "20231114-221330-01.gvr") << "the twentieth";
  EXPECT_EQ(std::vector<std::string>(left.end() - 3, left.end()),
            (std::vector<std::string>{"20231114-221322-01.gvr", "20231114-221321-01.gvr", "20231114-221320-01.gvr"}));
  EXPECT_TRUE(fs::exists(dir.path() / "keep-me.txt")) << "only replays are the folder's to remove";

  // A place lost to a better result lets its replay go at the next pruning.
  table[2] = Entry("New", 5000);
  // The third place now belongs to a result without a replay here, so game 2, ending at 22:13:22,
  // loses its protection. Nothing else changed, so one file goes.
  EXPECT_EQ(PruneReplays(dir.path(), table), 1);
  EXPECT_FALSE(fs::exists(dir.path() / "20231114-221322-01.gvr"));
}

}  // namespace
}  // namespace gv
