// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "game/sound/wav_check.h"
#include "tools/soundgen/wav_file.h"

namespace gv::sound {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes `v` low byte first, as WAV fields are stored. It overwrites in place and checks no
// bounds, so `at + 1` must lie inside `b`.
void Set16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The four-byte form of Set16: 44100 (0xAC44) becomes 44 AC 00 00.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Byte 12 starts the "fmt " chunk, 36 the "data" chunk (four samples).
Bytes Good() { return EncodeWav({1, 2, 3, 4}, 22050); }

// No case adjusts the RIFF size at bytes 4 to 7, even when it adds or removes bytes, so the
// expected answers rest on the chunks and the real length. "half a sample" sets the data size to 7
// and cuts the 52 bytes to 44 + 7 = 51, so that the chunk still fits and only the odd size is left
// to report.
TEST(WavCheck, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a good file", [](Bytes&) {}, ""},
      {"eight-bit stereo", [](Bytes& b) { Set16(b, 22, 2); Set16(b, 34, 8); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"another rate", [](Bytes& b) { Set32(b, 24, 44100); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"an odd-sized chunk before the data is skipped with its pad byte",
       [](Bytes& b) {
         // The size field says 3 and leaves out the pad byte, so the chunk takes 8 + 3 + 1 = 12
         // bytes and "data" moves from 36 to 48.
         const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
         b.insert(b.begin() + 36, list.begin(), list.end());
       },
       ""},
      {"empty", [](Bytes& b) { b.clear(); }, "is not a WAV file"},
      {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "is not a WAV file"},
      {"not WAVE", [](Bytes& b) { b[8] = 'A'; }, "is not a WAV file"},
      {"cut short", [](Bytes& b) { b.resize(b.size() - 1); }, "is cut short"},
      {"a chunk claims 4 GB", [](Bytes& b) { Set32(b, 40, 0xffffffffu); }, "is cut short"},
      {"short format chunk", [](Bytes& b) { Set32(b, 16, 8); }, "has a broken format chunk"},
      {"float samples", [](Bytes& b) { Set16(b, 20, 3); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"24-bit", [](Bytes& b) { Set16(b, 34, 24); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"no channels", [](Bytes& b) { Set16(b, 22, 0); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"absurd rate", [](Bytes& b) { Set32(b, 24, 1); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"frame size that does not fit", [](Bytes& b) { Set16(b, 32, 3); }, "is not 16-bit mono PCM sound at 22050 Hz"},
      {"no data chunk", [](Bytes& b) { b.resize(36); }, "holds no sound"},
      {"the format chunk renamed", [](Bytes& b) { b[12] = 'j'; }, "has its sound before its format"},
      {"empty data", [](Bytes& b) { Set32(b, 40, 0); b.resize(44); }, "holds no whole sound samples"},
      {"half a sample", [](Bytes& b) { Set32(b, 40, 7); b.resize(51); }, "holds no whole sound samples"},
  };
  for (const Case& c : cases) {
    // A fresh file for each case, so that one case's damage never reaches the next.
    Bytes bytes = Good();
    c.spoil(bytes);
    EXPECT_EQ(CheckWavBytes(bytes), c.why) << c.what;
  }
}

// A folder exists but is no regular file; it must get the same answer as a path where nothing is.
TEST(WavCheck, FilesThatAreMissingOrNotFiles) {
  const std::filesystem::path dir = testing::TempDir();
  EXPECT_EQ(CheckWavFile(dir / "no-such-sound.wav"), "is missing");
  EXPECT_EQ(CheckWavFile(dir), "is missing");
}

}  // namespace
}  // namespace gv::sound
