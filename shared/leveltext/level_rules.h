// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What makes a level playable: the checks the level compiler runs on every level it writes, the
// tests run on the delivered level.dat and the editor's level check shows. Standard library only.

#include <string>
#include <string_view>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv::levels {

/// One board cell, x the column and y the row (both 0..18).
struct BoardCell {
  int x = 0;
  int y = 0;
  bool operator==(const BoardCell&) const = default;
};

/// How much an issue matters to a designer.
enum class IssueWeight {
  /// The game cannot play the level as drawn: a start it refuses, a pellet out of reach, a ghost
  /// that cannot move, an item that never shows.
  Problem,
  /// The level plays, but below the standard of the delivered levels (no name, odd delays).
  Advice,
};

/// One finding of the check, with the cells it concerns (none for a finding about the whole level).
struct LevelIssue {
  IssueWeight weight = IssueWeight::Problem;
  std::string message;
  std::vector<BoardCell> cells;
  bool operator==(const LevelIssue&) const = default;
};

/// The slowest speed setting adds this much to every delay and item threshold.
inline constexpr int kSlowestSpeed = 20;

/// Every issue of `level`, problems and advice in the order of the record's fields. `typedName` is the
/// name as the designer typed it, when known; a name longer than the 32-byte field is an issue, since
/// only its first 32 bytes are stored.
std::vector<LevelIssue> CheckLevel(const LevelRecord& level, std::string_view typedName = {});

/// Only the issues of weight Problem.
std::vector<LevelIssue> LevelFlaws(const LevelRecord& level, std::string_view typedName = {});

/// Why `level` cannot be delivered; empty when it is fine: the message of every issue of
/// `CheckLevel`, advice included (the delivered levels meet the full standard).
std::vector<std::string> LevelProblems(const LevelRecord& level);

/// The number of open (non-wall) cells reachable from (x, y), with wrapping at the borders.
int ReachableOpenCells(const LevelRecord& level, int x, int y);

/// True when the cell holds a wall of either kind.
bool IsWallCell(const LevelRecord& level, int x, int y);

}  // namespace gv::levels
