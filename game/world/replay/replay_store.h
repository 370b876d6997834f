// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replays of the data folder: the folder replays/ beside level.dat and High.dat, one file per
// game named by the time it ended (so names sort by age), the last kKeptReplays kept, and beside
// them the replay of every place of the hall of fame while the place holds its result.
//
// A place's replay is found by its result: the replay that took a place stores the place's name,
// level and score, and among equal results the older one holds the better place, as in High.dat.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "game/world/replay/replay_file.h"
#include "game/world/state/world.h"
#include "shared/levelfile/atomic_file.h"
#include "shared/levelfile/file_status.h"

namespace gv {

/// How many of the latest replays are kept, besides those of the hall of fame.
inline constexpr std::size_t kKeptReplays = 20;
/// The ending of a replay file's name.
inline constexpr const char* kReplayExtension = ".gvr";

/// <data folder>/replays.
std::filesystem::path ReplayFolder(const std::filesystem::path& dataFolder);

/// The replays of what `session` plays, beside its hall of fame: the data folder's replays/ for
/// level.dat (High.dat), and for a pack a folder of its own in there named after the pack's hall of
/// fame (replays/High-spring-0123456789abcdef/), so that each table keeps its places' replays.
std::filesystem::path ReplayFolder(const GameSession& session);

/// Writes the replay into `folder` (created when missing) as a new file named for `recordedAt` and
/// a counter of the games ended in that second (UTC, "20240131-235959-01.gvr"), atomically: the
/// file appears whole or not at all. Returns its path.
FileResult<std::filesystem::path> SaveReplay(const std::filesystem::path& folder, const Replay& replay,
                                             const AtomicWriteFaults& faults = {});

/// Replaces the replay file at `path` with `replay`, atomically.
FileStatus RewriteReplay(const std::filesystem::path& path, const Replay& replay, const AtomicWriteFaults& faults = {});

/// Reads a replay file (at most kMaxReplayBytes); a file that cannot be read gives its status.
FileResult<ReplayReading> ReadReplayFile(const std::filesystem::path& path);

/// One file of the folder.
struct ReplayListing {
  std::filesystem::path file;
  ReplayReading reading;  // its replay, or why it is not one
};

/// The replay files of `folder`, newest first (by name). A folder that does not exist has none.
std::vector<ReplayListing> ListReplays(const std::filesystem::path& folder);

/// The replay of each place (index 0 is place 1): an index into `listings`, or none.
std::vector<std::optional<std::size_t>> ReplaysOfPlaces(const std::vector<ReplayListing>& listings,
                                                        const HighScoreTable& table);

/// Removes the replay files that are neither among the newest `kept` nor a place's. Returns how
/// many were removed; a file that cannot be removed stays.
int PruneReplays(const std::filesystem::path& folder, const HighScoreTable& table, std::size_t kept = kKeptReplays);

}  // namespace gv
