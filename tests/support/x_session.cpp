// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/x_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

// Starts programs without a shell and reduces the way they ended to one int. RunInXServer puts the
// session script in front of a command and hands it to RunCommand, which puts timeout in front of
// that, so the limit covers the whole session. HaveTool and MissingXTool search the PATH, so a
// test can learn beforehand what is absent.
extern char** environ;

namespace gv::testing {

int RunCommand(const std::vector<std::string>& command, const RunOptions& options) {
  if (command.empty()) return -1;
  // coreutils' timeout ends a hung command (and, after a grace period, one that ignores SIGTERM).
  std::vector<std::string> full = {"timeout", "--kill-after=20", std::to_string(options.timeoutSeconds)};
  full.insert(full.end(), command.begin(), command.end());
  // These pointers lead into the strings of `full`, which must stay unchanged until the spawn is
  // done.
  std::vector<char*> argv;
  for (std::string& arg : full) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.output.empty()) {
    std::filesystem::create_directories(options.output.parent_path());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they are added: stderr copies stdout after the file is opened,
    // so both share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal handled in this process can interrupt the wait; trying again keeps the child's status
  // from being lost.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int RunInXServer(const std::vector<std::string>& command, const RunOptions& options) {
  std::vector<std::string> session = {"bash", std::string(GV_SOURCE_DIR) + "/tests/support/xvfb_session.sh", "--screen",
                                      options.screen, "--"};
  session.insert(session.end(), command.begin(), command.end());
  return RunCommand(session, options);
}

bool HaveTool(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // Empty entries are skipped: "/a::/b" tries only /a and /b.
    if (!dir.empty() && ::access((std::string(dir) + "/" + tool).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

std::string MissingXTool(const std::vector<std::string>& tools) {
  for (const char* tool : {"Xvfb", "xauth"}) {
    if (!HaveTool(tool)) return tool;
  }
  for (const std::string& tool : tools) {
    if (!HaveTool(tool)) return tool;
  }
  return {};
}

}  // namespace gv::testing
