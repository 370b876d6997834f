// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/replay_store.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <tuple>

namespace gv {
namespace {

namespace fs = std::filesystem;

// Replays are files whose names begin with a UTC time, and the order of the names stands for their
// age. SaveReplay takes the first free name, ListReplays reads the files back and sorts them by
// name, ReplaysOfPlaces matches that list to the high score table, and PruneReplays uses both to
// choose what to delete. Places are passed on as indices into one listing, so the list must not be
// reordered while they are in use.
std::string NameStem(std::int64_t recordedAt) {
  const std::time_t t = static_cast<std::time_t>(recordedAt);
  std::tm utc{};
  // A time that cannot be turned into a date still gives a usable name, with the counter and the
  // extension added as usual.
  if (gmtime_r(&t, &utc) == nullptr) return "replay";
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool IsReplayName(const fs::path& p) {
  const std::string name = p.filename().string();
  return p.extension() == kReplayExtension && !name.empty() && name.front() != '.';
}

}  // namespace

fs::path ReplayFolder(const fs::path& dataFolder) { return dataFolder / "replays"; }

fs::path ReplayFolder(const GameSession& session) {
  const fs::path& hall = session.highScoreFile;
  // Only the file name is compared, not its folder. A hall of fame called High-a.dat leads to
  // replays/High-a.
  if (hall.empty() || hall.filename() == "High.dat") return ReplayFolder(session.dataFolder);
  return ReplayFolder(session.dataFolder) / hall.stem();
}

FileResult<fs::path> SaveReplay(const fs::path& folder, const Replay& replay, const AtomicWriteFaults& faults) {
  FileResult<fs::path> result;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A folder that already exists leaves ec clear, so this is reached only when it could not be
  // made.
  if (ec) {
    result.status = StatusFromErrno(ec.value(), FileProblem::WriteFailed, folder);
    return result;
  }
  const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
  const std::string stem = NameStem(replay.recordedAt);
  // Two digits of a counter, so that games ended in the same second sort by name as by age.
  for (int n = 1; n <= 99; ++n) {
    const fs::path file = folder / (stem + (n < 10 ? "-0" : "-") + std::to_string(n) + kReplayExtension);
    FileStatus written = CreateFileAtomically(file, bytes, faults);
    if (written.problem == FileProblem::Changed) continue;  // the name is taken: the next one
    // Success and every failure other than a taken name end the search here; the path is filled in
    // only on success.
    result.status = written;
    if (written.ok()) result.value = file;
    return result;
  }
  result.status = FileStatus::Fail(FileProblem::WriteFailed, folder / (stem + "-99" + kReplayExtension), "every name is taken");
  return result;
}

FileStatus RewriteReplay(const fs::path& path, const Replay& replay, const AtomicWriteFaults& faults) {
  return WriteFileAtomically(path, EncodeReplay(replay), faults);
}

FileResult<ReplayReading> ReadReplayFile(const fs::path& path) {
  FileResult<ReplayReading> result;
  // One byte more than any replay: a longer file is refused by the reader without being read whole.
  FileResult<std::vector<std::uint8_t>> read = ReadFileStart(path, kMaxReplayBytes + 1, /*mustFit=*/false);
  result.status = read.status;
  // There are two results to check: the status says whether the file could be read, the reading
  // whether its bytes are a replay.
  if (read.ok()) result.value = DecodeReplay(read.value);
  return result;
}

std::vector<ReplayListing> ListReplays(const fs::path& folder) {
  std::vector<ReplayListing> listings;
  std::error_code ec;
  // File system errors do not throw here: a missing folder sets ec and the loop never starts, and
  // a failed step ends the list with what was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsReplayName(it->path())) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    ReplayListing listing;
    listing.file = it->path();
    FileResult<ReplayReading> read = ReadReplayFile(listing.file);
    if (read.ok()) {
      listing.reading = std::move(read.value);
    } else {
      // A file that cannot be read stays in the list with its reason, so in PruneReplays it takes
      // up one of the newest slots or is up for removal like the others.
      listing.reading.fault = ReplayFault::Damaged;
      listing.reading.detail = read.status.Message();
    }
    listings.push_back(std::move(listing));
  }
  std::sort(listings.begin(), listings.end(),
            [](const ReplayListing& a, const ReplayListing& b) { return a.file.filename().string() > b.file.filename().string(); });
  return listings;
}

std::vector<std::optional<std::size_t>> ReplaysOfPlaces(const std::vector<ReplayListing>& listings,
                                                        const HighScoreTable& table) {
  // The replays of each result, oldest first: the first equal place takes the oldest.
  using Result = std::tuple<std::array<char, 10>, std::int16_t, std::int32_t>;
  std::map<Result, std::vector<std::size_t>> byResult;
  // Counts down because ListReplays puts the newest first; a list in another order would hand out
  // equal results in the wrong order.
  for (std::size_t i = listings.size(); i-- > 0;) {
    const ReplayReading& r = listings[i].reading;
    if (!r.ok() || !r.replay.inHallOfFame) continue;
    byResult[{r.replay.hallOfFameName, r.replay.result.level, r.replay.result.score}].push_back(i);
  }
  std::vector<std::optional<std::size_t>> places(table.size());
  std::map<Result, std::size_t> taken;
  for (std::size_t p = 0; p < table.size(); ++p) {
    const HighScoreEntry& entry = table[p];
    if (entry.score <= 0) continue;  // an empty place
    const Result key{entry.name, entry.level, entry.score};
    const auto found = byResult.find(key);
    if (found == byResult.end()) continue;
    // Starts at 0 for a result not met before. If replays 7 and 3 share a result, its first place
    // gets 7, its second gets 3, and a third stays without one.
    std::size_t& n = taken[key];
    if (n < found->second.size()) places[p] = found->second[n++];
  }
  return places;
}

int PruneReplays(const fs::path& folder, const HighScoreTable& table, std::size_t kept) {
  const std::vector<ReplayListing> listings = ListReplays(folder);
  std::vector<bool> keep(listings.size(), false);
  for (std::size_t i = 0; i < listings.size() && i < kept; ++i) keep[i] = true;
  // The whole listing is searched, not just the newest. With 25 files and 20 kept, indices 20 to
  // 24 go unless a place points at them.
  for (const std::optional<std::size_t>& place : ReplaysOfPlaces(listings, table)) {
    if (place) keep[*place] = true;
  }
  int removed = 0;
  for (std::size_t i = 0; i < listings.size(); ++i) {
    std::error_code ec;
    // A failed removal gives false through the error code, so it is not counted and the loop goes
    // on.
    if (!keep[i] && fs::remove(listings[i].file, ec)) ++removed;
  }
  return removed;
}

}  // namespace gv
