// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The identity of a level file's contents, which a replay names: FNV-1a, 64 bits, over every byte
// of the file. Stable across programs and machines (no seed, no platform word size), and cheap.
// It tells files apart; it is no protection against a file made to collide on purpose.

#include <cstdint>
#include <filesystem>
#include <span>

#include "shared/levelfile/file_status.h"

namespace gv {

inline constexpr std::uint64_t kFnv1a64Basis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnv1a64Prime = 0x100000001b3ull;

/// FNV-1a 64 of `bytes`, continuing from `hash` (the basis for a fresh one).
constexpr std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnv1a64Basis) {
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= kFnv1a64Prime;
  }
  return hash;
}

/// The hash of the level file's whole contents, or why it cannot be read.
FileResult<std::uint64_t> LevelFileHash(const std::filesystem::path& levelFile);

}  // namespace gv
