// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of a file operation: success, or a reason that a window can show.

#include <filesystem>
#include <string>
#include <utility>

namespace gv {

enum class FileProblem {
  None,
  Missing,           // the file does not exist
  PermissionDenied,  // the file or its folder may not be read or written
  ShortFile,         // the file ends before a record the operation needs
  CountFull,         // the level count is already 32767
  NoSuchLevel,       // the level number is not among the file's levels
  ReadFailed,        // any other error while reading
  WriteFailed,       // any other error while writing (disk full, rename refused, ...)
  Locked,            // another program holds the file's lock and does not let go of it
  Changed,           // the file is no longer the one the level list was read from
  Vanished,          // the file existed when the level list was read and is gone now
};

struct FileStatus {
  FileProblem problem = FileProblem::None;
  std::filesystem::path path;
  std::string detail;  // the system's own words, or what exactly was missing

  bool ok() const { return problem == FileProblem::None; }
  explicit operator bool() const { return ok(); }
  /// A sentence for a message box, naming the file and the reason.
  std::string Message() const;

  static FileStatus Ok() { return {}; }
  static FileStatus Fail(FileProblem problem, std::filesystem::path path, std::string detail = {}) {
    return {problem, std::move(path), std::move(detail)};
  }
};

/// A value read from a file, or the reason it could not be read.
template <class T>
struct FileResult {
  T value{};
  FileStatus status;
  bool ok() const { return status.ok(); }
  explicit operator bool() const { return ok(); }
};

/// The status for a failed system call with errno `error`.
FileStatus StatusFromErrno(int error, FileProblem otherwise, const std::filesystem::path& path);

}  // namespace gv
