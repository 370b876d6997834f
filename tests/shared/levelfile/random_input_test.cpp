// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes, truncations and extreme counts fed to every reader and writer: each either
// succeeds with a consistent result or reports a reason, and a refused write changes nothing.

#include <gtest/gtest.h>

#include <random>

#include "shared/levelfile/level_file.h"
#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

#ifdef GV_SANITIZED
constexpr int kRounds = 200;
#else
constexpr int kRounds = 600;
#endif

// Sizes run from 0 to 6 records and 3 bytes, so files without a whole header and files cut inside
// a record both turn up. Half of those with room for a count get one of the listed values in place
// of random bytes.
Bytes RandomLevelFile(std::mt19937& random) {
  static constexpr std::int16_t kCounts[] = {-32768, -1, 0, 1, 2, 3, 7, 32766, 32767};
  std::uniform_int_distribution<int> byte(0, 255);
  const std::size_t size = std::uniform_int_distribution<std::size_t>(0, kRecordSize * 6 + 3)(random);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  if (size >= 2 && random() % 2 == 0) {
    const std::int16_t count = kCounts[random() % std::size(kCounts)];
    bytes[0] = static_cast<std::uint8_t>(count & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
  }
  return bytes;
}

// Needs at least two bytes; the test calls it only once a whole header is known to be there.
std::int16_t CountOf(const Bytes& bytes) { return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8)); }

TEST(LevelFileRandomInput, NoInputCrashesAReaderOrCorruptsTheFileOnARefusedWrite) {
  TempFolder folder;
  const auto file = folder / "level.dat";
  std::mt19937 random(20261221);
  for (int round = 0; round < kRounds; ++round) {
    const Bytes original = RandomLevelFile(random);
    WriteBytes(file, original);
    const int n = std::uniform_int_distribution<int>(-2, 8)(random);

    const auto header = ReadLevelHeader(file);
    EXPECT_EQ(header.ok(), original.size() >= kRecordSize);
    const auto list = ReadLevelList(file);
    if (list.ok()) {
      // A negative count must list no names, hence the clamp to 0 before the sizes are compared.
      EXPECT_EQ(list.value.names.size(), static_cast<std::size_t>(std::max<int>(list.value.levelCount, 0)));
    }
    const auto level = ReadLevel(file, n);
    if (level.ok()) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, header.value.levelCount);
    }
    (void)ReadLevelRecord(file, n);

    FileStatus written;
    switch (round % 3) {
      case 0: written = InsertLevel(file, n); break;
      case 1: written = DeleteLevel(file, n); break;
      default: written = SaveLevel(file, n, BlankLevel()); break;
    }
    const Bytes after = ReadBytes(file);
    if (!written.ok()) {
      EXPECT_EQ(after, original) << "round " << round << ": " << written.Message();
      continue;
    }
    ASSERT_GE(after.size(), kRecordSize);
    EXPECT_GE(after.size(), original.size()) << "a write never shortens the file";
    // Only the count of the header ever changes.
    if (original.size() >= kRecordSize) {
      // Starts at byte 2 because bytes 0 and 1 hold the count, which an insert or a delete has to
      // change.
      EXPECT_TRUE(std::equal(original.begin() + 2, original.begin() + kRecordSize, after.begin() + 2));
      // The sum below is an int and does not wrap: an insert at a count of 32767 would have to
      // give 32768, which no stored count can equal, so such a write passes only by being refused.
      const int delta = round % 3 == 0 ? 1 : round % 3 == 1 ? -1 : 0;
      EXPECT_EQ(CountOf(after), CountOf(original) + delta);
    }
  }
}

}  // namespace
}  // namespace gv
