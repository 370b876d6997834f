// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every sound of the game as a WAV file into the folder given on the command line.
// Usage: soundgen SOUND_FOLDER [STAMP_FILE]

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "tools/soundgen/sound_catalog.h"
#include "tools/soundgen/wav_file.h"

namespace {

// Renders the whole sound catalog in memory, then converts each sound to 16-bit PCM, wraps it as
// WAV and writes it under its own name. The target folder is created first, and the optional stamp
// comes last, so a failed sound ends the run before the stamp is touched. Exit code 2 means
// missing arguments, 1 a failure while working. Closing each file before testing its stream
// matters, because buffered bytes may only fail when they are flushed.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soundgen SOUND_FOLDER [STAMP_FILE]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // A folder that already exists is no error here, so repeated runs overwrite its files.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  try {
    std::size_t bytes = 0;
    const auto sounds = gv::sound::AllSounds();
    for (const gv::sound::SoundFile& sound : sounds) {
      const auto wav = gv::sound::EncodeWav(gv::sound::ToPcm16(sound.samples), gv::sound::kSampleRate);
      if (!WriteFile(folder / sound.name, wav)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / sound.name).c_str());
        return 1;
      }
      bytes += wav.size();
    }
    if (argc >= 3) {
      std::ofstream stamp(argv[2], std::ios::trunc);
      stamp << sounds.size() << " sounds\n";
      if (!stamp) {
        std::fprintf(stderr, "soundgen: cannot write the stamp %s\n", argv[2]);
        return 1;
      }
    }
    // Whole KiB, rounded down: 2047 bytes print as 1.
    std::printf("soundgen: %zu sounds (%zu KiB) written to %s\n", sounds.size(), bytes / 1024, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
