// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and atomic whole-file replacement, shared by level.dat and High.dat.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "shared/levelfile/file_status.h"

namespace gv {

/// The steps of an atomic write, for tests that make one of them fail. Rename is the moment the
/// new content, complete on disk, has a name in the folder and is about to take the file's place.
enum class AtomicWriteStep { CreateTemp, Write, Flush, Rename };

/// Test hook: when `failAt` returns true for a step, that step fails as if the system refused it.
struct AtomicWriteFaults {
  std::function<bool(AtomicWriteStep)> failAt;
};

/// Called when the new content is complete on disk, just before it takes the file's place; a failed
/// status stops the write there and is its result (the old file stays as it is).
using BeforeRename = std::function<FileStatus()>;

/// Largest file the whole-file operations read (far above 32768 records of 461 bytes).
inline constexpr std::uintmax_t kMaxWholeFileSize = 64u * 1024u * 1024u;

/// How old an unlocked temporary must be before a later write takes it for an orphan: writers of
/// earlier versions did not lock their temporaries, and none of them took this long.
inline constexpr std::chrono::seconds kOrphanAge{60};

/// Reads at most `limit` bytes from the start of a regular file; with `mustFit` a longer file fails.
/// On a read error the bytes read so far are kept beside the status.
FileResult<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t limit,
                                                    bool mustFit);

/// The same for a file already open as `fd` (read from its start); `path` names it in messages.
FileResult<std::vector<std::uint8_t>> ReadOpenFileStart(int fd, const std::filesystem::path& path,
                                                        std::size_t limit, bool mustFit);

/// Reads the whole file (at most kMaxWholeFileSize bytes).
FileResult<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

/// Replaces `path` with `bytes`: written to a temporary file in the same folder, flushed to disk and
/// renamed over the old file, whose permissions, owner and group it keeps (owner and group where
/// the process may set them). On any failure the old file is untouched. A read-only existing file
/// is refused, as the system would refuse writing into it. The temporary has no name until its
/// content is complete, so a writer killed part-way leaves nothing behind but, at the very worst,
/// an orphan that a later write removes.
FileStatus WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteFaults& faults = {}, const BeforeRename& beforeRename = {});

/// Like WriteFileAtomically for a file that must not exist yet: when another program creates it
/// meanwhile, nothing is written and the result is FileProblem::Changed.
FileStatus CreateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                const AtomicWriteFaults& faults = {});

/// Removes the temporaries that earlier writes of `target` left behind when they were killed: those
/// whose writer no longer holds their lock and that are at least `minAge` old. A temporary of a
/// writer still at work is locked by it and is never removed. Returns how many were removed.
int RemoveOrphanedTemporaries(const std::filesystem::path& target, std::chrono::seconds minAge = kOrphanAge);

}  // namespace gv
