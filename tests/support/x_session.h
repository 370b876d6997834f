// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the real programs from a test: a command with its arguments passed as they are (no shell
// in between, so any path works, spaces, quotes and all), its output in a file, a limit for a hang;
// and the same inside an X server of its own (tests/support/xvfb_session.sh).

#include <filesystem>
#include <string>
#include <vector>

namespace gv::testing {

/// The exit status of a command that ran out of time (as coreutils' timeout reports it).
inline constexpr int kTimedOut = 124;
/// The exit status of a session whose X server did not start.
inline constexpr int kNoXServer = 97;

struct RunOptions {
  /// Where stdout and stderr go (made or emptied first); empty: the test's own output.
  std::filesystem::path output;
  /// The limit for a command that hangs, generous enough for a slow, loaded machine.
  int timeoutSeconds = 600;
  /// The screen of the X server, for RunInXServer.
  std::string screen = "1280x1024x24";
};

/// Runs `command` (the program, then its arguments) and returns its exit status; 128 + the signal
/// when a signal ended it, -1 when it could not be started.
int RunCommand(const std::vector<std::string>& command, const RunOptions& options = {});

/// Runs `command` in an X server of its own, on a display nobody else uses, and returns its exit
/// status (kNoXServer when the server did not start).
int RunInXServer(const std::vector<std::string>& command, const RunOptions& options = {});

/// True when `tool` is on the PATH.
bool HaveTool(const std::string& tool);

/// The first of `tools` (plus what an X server session needs: Xvfb, xauth) that is not on the PATH;
/// empty when all are there. For a skip message.
std::string MissingXTool(const std::vector<std::string>& tools = {"xdotool"});

}  // namespace gv::testing
