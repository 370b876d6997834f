// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A look at a WAV file's chunks before it is handed to the sound device: the device's loader gives
// only "error" for a broken file, and this names what is wrong. Standard library only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace gv::sound {

/// The sample rate of every sound of the game.
inline constexpr std::uint32_t kWavRate = 22050;

/// Empty when `bytes` hold a whole WAV file of 16-bit mono PCM at kWavRate, else what is wrong.
std::string CheckWavBytes(std::span<const std::uint8_t> bytes);

/// CheckWavBytes on a file's contents; also "is missing" and "cannot be read".
std::string CheckWavFile(const std::filesystem::path& file);

}  // namespace gv::sound
