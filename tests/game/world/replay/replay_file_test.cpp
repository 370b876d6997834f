// SPDX-License-Identifier: GPL-3.0-or-later
// The replay file: its layout byte by byte, the round trip of every field, and what the reader
// makes of files cut short, altered or made up.

#include "game/world/replay/replay_file.h"

#include <gtest/gtest.h>

#include <string>

#include "game/world/replay/level_hash.h"
#include "game/world/rules/rules_version.h"

namespace gv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a replay whose fields hold distinct values, several of them negative, so that swapped
// fields or a lost sign show up in the round trip. It is also valid: its events are in order and
// end before tick 9000. Tests that edit it rely on events[0] being a pause, events[1] a direction,
// and events[2] and [4] lying at different ticks.
Replay Sample() {
  Replay r;
  r.rulesVersion = kRulesVersion;
  r.programVersion = "1.0.0";
  r.recordedAt = 1'700'000'000;
  r.pack = "level.dat";
  r.levelFileHash = 0x0123456789abcdefull;
  r.settings = {.lives = 3, .bonusLifePoints = 1500, .startingLevel = 2, .speed = -4, .ghostAggressiveness = -17};
  r.seed = 0xdeadbeef;
  r.startingLevel = 2;
  r.carryOver.bonusProgress = 321;
  r.carryOver.ghostsEatenInRow = 2;
  r.carryOver.gobblerStepCounter = 7;
  r.carryOver.pelletsEaten = -5;
  for (int g = 0; g < 4; ++g) {
    ReplayCarryOver::Ghost& ghost = r.carryOver.ghosts[static_cast<std::size_t>(g)];
    ghost.stepCounter = static_cast<std::int16_t>(10 + g);
    ghost.memoryX = static_cast<std::int16_t>(g);
    ghost.memoryY = static_cast<std::int16_t>(18 - g);
    for (int i = 0; i < kGhostHistory; ++i) {
      // Steps of 20 per ghost keep the histories apart: ghost 0 uses 0 to 10 and ghost 3 uses 60
      // to 70, with the Y values negated.
      ghost.historyX[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(g * 20 + i);
      ghost.historyY[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(-(g * 20 + i));
    }
  }
  r.result = {.score = 123456, .level = 3, .ticks = 9000};
  r.inHallOfFame = true;
  r.hallOfFameName = {'A', 'c', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // Events are ordered by tick and then by yield, and two may share a position, as the pair at
  // (17, 5) does. Each has a different kind.
  r.events = {{{0, 0}, ReplayInput::Pause, 42},
              {{0, 0}, ReplayInput::Direction, 3},
              {{17, 5}, ReplayInput::Speed, -20},
              {{17, 5}, ReplayInput::GhostAggressiveness, 50},
              {{400, 0}, ReplayInput::Lives, 10},
              {{400, 0}, ReplayInput::BonusLifePoints, 3000},
              {{401, 12}, ReplayInput::StartingLevel, 14},
              {{8999, 0}, ReplayInput::Restart, 0}};
  return r;
}

// Puts a fresh check at the end, as after an edit by someone who knows the format.
Bytes Resealed(Bytes bytes) {
  // Drops the old check, so the input must hold at least 8 bytes. The new one covers all that
  // remains and is appended lowest byte first. Without it a test of a bad value would only meet
  // the failed check.
  bytes.resize(bytes.size() - 8);
  const std::uint64_t check = Fnv1a64(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
  return bytes;
}

// Appends the lowest `size` bytes of v, lowest first: 0x0304 with size 2 gives 04 03, and -1 gives
// FF FF.
void Put(Bytes& b, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// These are well-known results of 64-bit FNV-1a. The other tests compute their checks with the
// same function, so only this one would notice if it changed.
TEST(Fnv1a64, KnownValues) {
  const auto of = [](const std::string& s) { return Fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size())); };
  EXPECT_EQ(of(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(of("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(of("foobar"), 0x85944171f73967e8ull);
}

TEST(ReplayFile, LayoutIsTheDocumentedOneFieldByFieldLittleEndian) {
  Replay r;
  r.rulesVersion = 0x0102;
  r.programVersion = "v9";
  r.recordedAt = 0x1122334455667788;
  r.pack = "p";
  r.levelFileHash = 0x0a0b0c0d0e0f1011ull;
  r.settings = {.lives = 1, .bonusLifePoints = 2, .startingLevel = 3, .speed = -1, .ghostAggressiveness = 5};
  r.seed = 0x01020304;
  r.startingLevel = 3;
  r.carryOver.bonusProgress = 6;
  r.carryOver.ghostsEatenInRow = 7;
  r.carryOver.gobblerStepCounter = 8;
  r.carryOver.pelletsEaten = 9;
  r.carryOver.ghosts[3].stepCounter = 0x0201;
  r.carryOver.ghosts[3].historyY[10] = -2;
  r.result = {.score = -1, .level = 0x0304, .ticks = 0x00000500};
  r.events = {{{0x00000400, 0x0002}, ReplayInput::Direction, 4}};

  // The eight letters are followed by format version 1, the rules version 0x0102 with its low byte
  // first, and the program version as a length byte and its text.
  Bytes want = {'G', 'V', 'R', 'E', 'P', 'L', 'A', 'Y', 1, 0, 0x02, 0x01, 2, 'v', '9'};
  Put(want, 0x1122334455667788ull, 8);
  want.insert(want.end(), {1, 'p'});
  Put(want, 0x0a0b0c0d0e0f1011ull, 8);
  for (int v : {1, 2, 3, -1, 5}) Put(want, static_cast<std::uint16_t>(v), 2);
  Put(want, 0x01020304, 4);
  Put(want, 3, 2);
  for (int v : {6, 7, 8, 9}) Put(want, static_cast<std::uint16_t>(v), 2);
  // Each ghost takes 25 values of two bytes: one step counter, two memory coordinates, then 11
  // history values for each axis. Setting only the first and the last fixes both ends of the
  // block, which is 4 * 25 * 2 = 200 bytes long.
  for (int g = 0; g < 4; ++g) {
    for (int field = 0; field < 25; ++field) {
      std::uint16_t v = 0;
      if (g == 3 && field == 0) v = 0x0201;
      if (g == 3 && field == 24) v = static_cast<std::uint16_t>(-2);
      Put(want, v, 2);
    }
  }
  Put(want, 0xffffffffu, 4);
  Put(want, 0x0304, 2);
  Put(want, 0x500, 4);
  want.push_back(0);                  // no place
  want.insert(want.end(), 10, 0);     // no name
  Put(want, 1, 4);                    // one event
  // An event takes nine bytes: four for the tick, two for the yield, one for the kind and two for
  // the value.
  Put(want, 0x400, 4);
  Put(want, 2, 2);
  want.push_back(1);                  // Direction
  Put(want, 4, 2);
  // The check is computed over everything written so far, before its own bytes are added.
  Put(want, Fnv1a64(want), 8);

  EXPECT_EQ(EncodeReplay(r), want);
  // The terms follow the fields in file order and add up to 299 bytes.
  EXPECT_EQ(want.size(), 8u + 2 + 2 + 3 + 8 + 2 + 8 + 10 + 4 + 2 + 8 + 200 + 10 + 11 + 4 + 9 + 8);
}

TEST(ReplayFile, EveryFieldSurvivesTheRoundTrip) {
  const Replay r = Sample();
  const ReplayReading read = DecodeReplay(EncodeReplay(r));
  ASSERT_TRUE(read.ok()) << read.detail;
  EXPECT_EQ(read.replay, r);

  // A replay with nothing filled in has to be readable too, with empty texts and no events.
  Replay empty;
  const ReplayReading none = DecodeReplay(EncodeReplay(empty));
  ASSERT_TRUE(none.ok()) << none.detail;
  EXPECT_EQ(none.replay, empty);
}

TEST(ReplayFile, TextsLongerThanTheirLengthByteAreCut) {
  Replay r = Sample();
  // One length byte can state at most 255. Keeping just the low byte of 300 would give 44 and
  // leave the reader out of step with the fields that follow.
  r.pack = std::string(300, 'x');
  const ReplayReading read = DecodeReplay(EncodeReplay(r));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.replay.pack, std::string(255, 'x'));
}

TEST(ReplayFile, EveryFileCutShortIsDamaged) {
  const Bytes whole = EncodeReplay(Sample());
  // Covers each length from an empty file to one byte short. Even a cut within the format version
  // must be reported as damage, not as a newer format.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const ReplayReading read = DecodeReplay(std::span(whole).first(n));
    EXPECT_EQ(read.fault, ReplayFault::Damaged) << "cut to " << n << " bytes";
    EXPECT_FALSE(read.detail.empty());
  }
}

TEST(ReplayFile, EveryAlteredByteIsNoticed) {
  const Bytes whole = EncodeReplay(Sample());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    Bytes altered = whole;
    // Flipping one bit guarantees that the byte differs. Only ok() is tested, because a changed
    // version byte, 1 turning into 17, may be reported as a newer format instead of damage.
    altered[i] ^= 0x10;
    const ReplayReading read = DecodeReplay(altered);
    EXPECT_FALSE(read.ok()) << "byte " << i;
  }
}

TEST(ReplayFile, ValuesNoRecordingWritesAreRefusedAsDamaged) {
  struct Case {
    const char* what;
    void (*edit)(Replay&);
    const char* detail;
  };
  // The edits are made before encoding, so the file's check is correct and the refusal must come
  // from the value itself. The expected text tells which rule caught it.
  const Case cases[] = {
      {"unknown input", [](Replay& r) { r.events[1].input = static_cast<ReplayInput>(9); }, "unknown kind"},
      {"input 0", [](Replay& r) { r.events[1].input = static_cast<ReplayInput>(0); }, "unknown kind"},
      {"direction 5", [](Replay& r) { r.events[1].value = 5; }, "no direction"},
      {"direction -1", [](Replay& r) { r.events[1].value = -1; }, "no direction"},
      {"pause of -1 steps", [](Replay& r) { r.events[0].value = -1; }, "negative"},
      {"events out of order", [](Replay& r) { std::swap(r.events[2], r.events[4]); }, "before the one ahead"},
      {"an event after the end", [](Replay& r) { r.events.back().at.tick = r.result.ticks + 1; }, "after the game's end"},
      {"a game longer than a day", [](Replay& r) { r.result.ticks = kMaxReplayTicks + 1; }, "claims a game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay r = Sample();
    c.edit(r);
    const ReplayReading read = DecodeReplay(EncodeReplay(r));
    EXPECT_EQ(read.fault, ReplayFault::Damaged);
    EXPECT_NE(read.detail.find(c.detail), std::string::npos) << read.detail;
  }

  Bytes hall = EncodeReplay(Sample());
  // Counted back from the end: 8 bytes of check, 9 for each event, 4 for the event count, then 10
  // for the name and 1 for the flag itself. With eight events that is 95.
  const std::size_t hallFlag = hall.size() - 8 - 4 - 9 * Sample().events.size() - 11;
  // Confirms that the offset really hits the flag, which is 1 in the sample, before it is changed.
  // Only 0 and 1 are accepted.
  ASSERT_EQ(hall[hallFlag], 1);
  hall[hallFlag] = 2;
  EXPECT_EQ(DecodeReplay(Resealed(hall)).fault, ReplayFault::Damaged);

  Bytes longer = EncodeReplay(Sample());
  // One surplus byte between the last event and the check. After resealing, the check matches and
  // only the leftover length gives the file away.
  longer.insert(longer.end() - 8, 0);
  const ReplayReading extra = DecodeReplay(Resealed(longer));
  EXPECT_EQ(extra.fault, ReplayFault::Damaged);
  EXPECT_NE(extra.detail.find("do not fill"), std::string::npos) << extra.detail;
}

TEST(ReplayFile, AnotherFileOrANewerFormatIsToldApart) {
  const Bytes whole = EncodeReplay(Sample());
  // The ninth byte is 1, as in a valid replay, so only the opening letters differ. The message
  // must name the wrong file type even though the data is also very short.
  const ReplayReading level = DecodeReplay(Bytes{'G', 'O', 'B', 'B', 'L', 'E', 'R', 0, 1, 0, 0, 0});
  EXPECT_EQ(level.fault, ReplayFault::Damaged);
  EXPECT_NE(level.detail.find("not a Gobbler Vortex replay"), std::string::npos);

  Bytes newer = whole;
  // Byte 8 is the low byte of the format version, directly after the eight letters.
  newer[8] = 2;
  // The check is left stale on purpose: the version has to be judged first, since a newer format
  // may place or compute its check differently.
  const ReplayReading future = DecodeReplay(newer);  // its check is not ours to judge
  EXPECT_EQ(future.fault, ReplayFault::NewerFormat);
  EXPECT_NE(future.detail.find("format version 2"), std::string::npos) << future.detail;

  Bytes zero = whole;
  zero[8] = 0;
  // Version 0 is not newer, so it counts as damage. Resealing makes sure that the version, not the
  // check, is what gets refused.
  EXPECT_EQ(DecodeReplay(Resealed(zero)).fault, ReplayFault::Damaged);
}

}  // namespace
}  // namespace gv
