#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside an X server (tests/support/xvfb_session.sh), as a designer would: selects level 1
# onto Mapsmith's surface, presses F5 (Test Play), leaves Mapsmith by File > Exit while the game
# goes on, takes a screenshot of the game's window once its top rows stand still and closes the
# game.
#   test_play_xvfb_script.sh MAPSMITH SHOTS_FOLDER
# Exit code 0 when every step happened; the screenshot is the caller's to judge.
set -u
prog=$1
shots=$2
mkdir -p "$shots"
. "$(dirname "$0")/../game/qt/x_session.sh"
"$prog" >"$shots/mapsmith.log" 2>&1 &
pid=$!
fail() { echo "$1"; kill "$pid" 2>/dev/null; [ -n "${game:-}" ] && kill "$game" 2>/dev/null; exit "$2"; }

w=$(wait_for_window '^Gobbler Vortex Mapsmith$') || fail "no editor window" 10
xdotool windowfocus --sync "$w" 2>/dev/null

# Level 1 of the list, then the first item of the pop-up Level menu (Select), then Yes.
xdotool mousemove --window "$w" 60 94 click 1
xdotool key Down Return
q=$(wait_for_window '^Load Confirmation$') || fail "no load question" 11
xdotool windowfocus --sync "$q" 2>/dev/null
xdotool key alt+y
wait_for_no_window '^Load Confirmation$' || fail "Yes did not close the load question" 17

xdotool windowfocus --sync "$w" 2>/dev/null
xdotool key F5
g=$(wait_for_window '^Gobbler Vortex$') || fail "the game did not start" 12
game=$(xdotool getwindowpid "$g")

# The editor stays usable and ends on its own; the game goes on.
xdotool windowfocus --sync "$w" 2>/dev/null
xdotool key alt+f e
wait_for_exit "$pid" || fail "File > Exit did not end Mapsmith" 13
wait "$pid" || fail "Mapsmith ended with status $?" 14
kill -0 "$game" 2>/dev/null || fail "the game ended with the editor" 15
# The pause picture drifts over the middle of the board. The window counts as painted once a band
# of the board's top rows (below the menu bar) shows more than a plain colour and stands still.
band() { convert "$1" -crop 100%x5%+0+10% +repage "$2"; }
import -window "$g" "$shots/game.png" || fail "no screenshot" 16
band "$shots/game.png" "$shots/band-before.png"
for (( ; ; )); do
  sleep 0.5
  import -window "$g" "$shots/game.png" || fail "no screenshot" 16
  band "$shots/game.png" "$shots/band.png"
  if [ "$(pixels_differing "$shots/band-before.png" "$shots/band.png")" -eq 0 ] &&
     [ "$(identify -format %k "$shots/band.png")" -gt 2 ]; then
    break
  fi
  mv "$shots/band.png" "$shots/band-before.png"
  [ $SECONDS -ge $((session_limit * 2)) ] && fail "the game's window was never painted" 18
done
kill "$game"
exit 0
