#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pauses Gobbler at each view size as a player would, inside an X server (run under
# tests/support/xvfb_session.sh), and takes a screenshot of the main window just before and just
# after each pause.
#   pause_at_three_views.sh PROGRAM SHOTS_FOLDER
# The level lets the Gobbler eat a corridor and stop at its end, so the board stands still but for
# the Gobbler's mouth, which goes on opening and closing: a cell's pixels.
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
mkdir -p "$shots"
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit "$2"; }
start_game "$program" "$shots"
settle_shot "$main" "$shots/title.png" 0 || fail "the title never stood still" 80

xdotool key F2   # the life begins paused
for view in 100 150 200; do
  case $view in
    100) cell=22 ;;
    150) xdotool key F6; cell=33 ;;
    200) xdotool key F7; cell=44 ;;
  esac
  xdotool key F3   # play: the Gobbler eats the corridor and stops at the wall
  # Still for a second: a game that only lagged behind the clock for a moment has moved on by then.
  settle_shot "$main" "$shots/playing-$view.png" $((cell * cell)) 3 || fail "view $view: the board never stood still" 81
  xdotool key F3   # pause: the first picture with the pause picture over the board
  shot_unlike "$main" "$shots/paused-$view.png" "$shots/playing-$view.png" $((cell * cell)) ||
    fail "view $view: no pause picture" 82
done
kill $pid
wait $pid 2>/dev/null
exit 0
