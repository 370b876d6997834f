#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside an X server (tests/support/xvfb_session.sh), as a user whose data folder cannot be
# made (HOME is a file): the installed game must still start at its title and say in a window of its own that it keeps no score, and
# Mapsmith must start and say why saving will fail.
#   unusable_home_session.sh GAME EDITOR LOG_FOLDER
# Exit codes: 0 both as expected; 10 no game window; 11 the game ended early; 12 no Mapsmith
# window; 13 Mapsmith showed no message; 14 Mapsmith ended early; 15 the game showed no message.
set -u
. "$(dirname "$0")/../game/qt/x_session.sh"
game=$1
editor=$2
logs=$3
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
has_windows() { [ "$(windows_of "$1" | wc -l)" -ge "$2" ]; }
wait_windows() { wait_until has_windows "$1" "$2"; }  # wait_windows PID COUNT

# Each program must show its window and its message, and still be running once the screen stands
# still (a program that ends after its message would have done so by then).
"$game" >"$logs/game.log" 2>&1 &
pid=$!
wait_windows $pid 1 || { kill $pid; exit 10; }
wait_windows $pid 2 || { import -window root "$logs/game.png"; kill $pid; exit 15; }
settle_shot root "$logs/game.png" 0
kill -0 $pid 2>/dev/null || exit 11
kill $pid
wait $pid 2>/dev/null

"$editor" >"$logs/editor.log" 2>&1 &
pid=$!
wait_windows $pid 1 || { kill $pid; exit 12; }
wait_windows $pid 2 || { import -window root "$logs/editor.png"; kill $pid; exit 13; }
settle_shot root "$logs/editor.png" 0
kill -0 $pid 2>/dev/null || exit 14
kill $pid
wait $pid 2>/dev/null
exit 0
