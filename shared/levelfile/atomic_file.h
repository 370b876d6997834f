#pragma once
// Whole-file reads and atomic whole-file replacement, shared by level.dat and High.dat.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "shared/levelfile/file_status.h"

namespace gv {

/// The steps of an atomic write, for tests that make one of them fail.
enum class AtomicWriteStep { CreateTemp, Write, Flush, Rename };

/// Test hook: when `failAt` returns true for a step, that step fails as if the system refused it.
struct AtomicWriteFaults {
  std::function<bool(AtomicWriteStep)> failAt;
};

/// Largest file the whole-file operations read (far above 32768 records of 461 bytes).
inline constexpr std::uintmax_t kMaxWholeFileSize = 64u * 1024u * 1024u;

/// Reads at most `limit` bytes from the start of a regular file; with `mustFit` a longer file fails.
/// On a read error the bytes read so far are kept beside the status.
FileResult<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t limit,
                                                    bool mustFit);

/// Reads the whole file (at most kMaxWholeFileSize bytes).
FileResult<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

/// Replaces `path` with `bytes`: written to a temporary file in the same folder, flushed to disk and
/// renamed over the old file, whose permissions it keeps. On any failure the old file is untouched.
/// A read-only existing file is refused, as the system would refuse writing into it.
FileStatus WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteFaults& faults = {});

}  // namespace gv
