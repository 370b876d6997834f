// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game refuses in a level file, in words for the designer who edits it.

#include <cstdint>
#include <string>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv {

/// One sentence per reason why the game will not play all of the file's levels: a wrong magic
/// text, a count of 0 or below while level records follow, a count above the records present.
/// Empty for a file the game plays whole. `fileSize` is the whole file's size in bytes.
std::vector<std::string> GameRefusals(const LevelFileHeader& header, std::uintmax_t fileSize);

}  // namespace gv
