// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/file_status.h"

#include <cerrno>
#include <cstring>

namespace gv {

// Turns file problems into sentences for the user and errno values into file problems.
// StatusFromErrno picks the problem and keeps the system's own words as the detail; Message later
// chooses the sentence by problem and adds that detail in brackets.
std::string FileStatus::Message() const {
  const std::string file = path.string();
  std::string text;
  // Without a default, a new problem that gets no case here would leave the sentence empty.
  switch (problem) {
    case FileProblem::None: return "Done.";
    case FileProblem::Missing: text = "The file " + file + " does not exist."; break;
    case FileProblem::PermissionDenied: text = "Permission to use the file " + file + " was denied."; break;
    case FileProblem::ShortFile: text = "The file " + file + " is too short."; break;
    case FileProblem::CountFull: text = "The file " + file + " already holds 32767 levels, the most it can hold."; break;
    case FileProblem::NoSuchLevel: text = "The file " + file + " has no such level."; break;
    case FileProblem::ReadFailed: text = "The file " + file + " could not be read."; break;
    case FileProblem::WriteFailed: text = "The file " + file + " could not be written."; break;
    case FileProblem::Locked: text = "The file " + file + " is locked by another program, which does not let go of it."; break;
    case FileProblem::Changed:
      text = "Another program changed the file " + file + " after the level list was read.";
      break;
    case FileProblem::Vanished:
      text = "The file " + file + " no longer exists: another program deleted or moved it after the level list was read.";
      break;
  }
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

// `otherwise` stands only for errors not singled out below: ENOENT gives Missing even when the
// caller passes ReadFailed, which FileLock::Acquire passes on and Transact relies on to create a
// file.
FileStatus StatusFromErrno(int error, FileProblem otherwise, const std::filesystem::path& path) {
  FileProblem problem = otherwise;
  if (error == ENOENT) problem = FileProblem::Missing;
  if (error == EACCES || error == EPERM || error == EROFS) problem = FileProblem::PermissionDenied;
  return FileStatus::Fail(problem, path, std::strerror(error));
}

}  // namespace gv
