// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/datadir/pack_files.h"

#include <cstdio>
#include <system_error>

namespace gv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxSafeNameLength = 32;

bool SafeCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string PackName(const fs::path& pack) {
  const fs::path name = pack.filename();
  // fs::path gives ".gvpack" itself as the stem of ".gvpack".
  const std::string stem = name.stem().string();
  return stem.empty() ? name.string() : stem;
}

fs::path CanonicalPackPath(const fs::path& pack) {
  std::error_code ec;
  fs::path absolute = fs::absolute(pack, ec);
  if (ec) absolute = pack;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) return absolute.lexically_normal();
  return canonical;
}

bool SameLevelFile(const fs::path& a, const fs::path& b) {
  if (CanonicalPackPath(a) == CanonicalPackPath(b)) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

std::uint64_t StableHash(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string PackHighScoreFileName(const fs::path& pack) {
  std::string safe;
  bool replaced = false;  // a run of unsafe characters becomes one '_'
  const fs::path canonical = CanonicalPackPath(pack);
  // Named after the file itself, so that every name of one pack gives one file name.
  for (const char c : PackName(canonical)) {
    if (SafeCharacter(static_cast<unsigned char>(c))) {
      safe += c;
      replaced = false;
    } else if (!replaced) {
      safe += '_';
      replaced = true;
    }
    if (safe.size() >= kMaxSafeNameLength) break;
  }
  // No '_' at either end (a dot file's dot, a closing bracket); "pack" when nothing else is left.
  const std::size_t first = safe.find_first_not_of('_');
  safe = first == std::string::npos ? std::string() : safe.substr(first, safe.find_last_not_of('_') - first + 1);
  if (safe.find_first_not_of("_-") == std::string::npos) safe = "pack";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(StableHash(canonical.string())));
  return "High-" + safe + "-" + hash + ".dat";
}

bool IsDataFolderLevelFile(const fs::path& dataFolder, const fs::path& file) {
  return SameLevelFile(file, dataFolder / "level.dat");
}

fs::path PackHighScoreFile(const fs::path& dataFolder, const fs::path& pack) {
  if (IsDataFolderLevelFile(dataFolder, pack)) return dataFolder / "High.dat";
  return dataFolder / PackHighScoreFileName(pack);
}

}  // namespace gv
