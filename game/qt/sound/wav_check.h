#pragma once
// A look at a WAV file's chunks before it is handed to the sound device: the device's loader gives
// only "error" for a broken file, and this names what is wrong. Standard library only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace gv::sound {

/// Empty when `bytes` hold a whole PCM WAV file (8 or 16 bits, mono or stereo), else what is wrong.
std::string CheckWavBytes(std::span<const std::uint8_t> bytes);

/// CheckWavBytes on a file's contents; also "is missing" and "cannot be read".
std::string CheckWavFile(const std::filesystem::path& file);

}  // namespace gv::sound
