// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a check as the user nobody in a child process. Root goes through every mode bit, so a test
// run as root (as CI runs) sees a permission problem only through another user; the folder the check
// works in is handed to nobody first, so that nobody meets the same modes as its owner would.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace gv::testing {

/// Gives `folder` (and what lies in it) to nobody, then runs `check` as nobody in a child process
/// and returns what it returned. std::nullopt, with `why` saying what the check needs, where the
/// child cannot become nobody or cannot reach `folder` (a temporary folder inside a private one).
inline std::optional<std::string> AsNobody(const std::filesystem::path& folder, const std::function<std::string()>& check,
                                           std::string& why) {
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNoGroup = 65534;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (::lchown(it->path().c_str(), kNobody, kNoGroup) != 0) return why = "cannot give its files to nobody", std::nullopt;
  }
  if (::lchown(folder.c_str(), kNobody, kNoGroup) != 0) return why = "cannot give its folder to nobody", std::nullopt;
  int out[2];
  if (::pipe(out) != 0) return why = "no pipe", std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return why = "cannot start a child process", std::nullopt;
  if (child == 0) {
    ::close(out[0]);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(2);
    }
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) ::_exit(4);
    const std::string result = check();
    const ssize_t written = ::write(out[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 3);
  }
  ::close(out[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 0) return result;
  why = code == 2   ? "needs to become the user nobody (setresuid refused)"
        : code == 4 ? "needs nobody to reach " + folder.string() + " (it lies in a folder nobody may not enter)"
                    : "failed in its child process";
  return std::nullopt;
}

}  // namespace gv::testing
