#!/usr/bin/env bash
# Runs inside xvfb-run, as a designer would: selects level 1 onto Mapsmith's surface, presses F5
# (Test Play), leaves Mapsmith by File > Exit while the game goes on, takes a screenshot of the
# game's window and closes the game.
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
sleep 0.5

# Level 1 of the list, then the first item of the pop-up Level menu (Select), then Yes.
xdotool mousemove --window "$w" 60 94 click 1
sleep 0.5
xdotool key Down Return
q=$(wait_for_window '^Load Confirmation$') || fail "no load question" 11
xdotool windowfocus --sync "$q" 2>/dev/null
xdotool key alt+y
sleep 0.5

xdotool windowfocus --sync "$w" 2>/dev/null
xdotool key F5
g=$(wait_for_window '^Gobbler Vortex$') || fail "the game did not start" 12
game=$(xdotool getwindowpid "$g")

# The editor stays usable and ends on its own; the game goes on.
xdotool windowfocus --sync "$w" 2>/dev/null
xdotool key alt+f
sleep 0.3
xdotool key e
wait_for_exit "$pid" || fail "File > Exit did not end Mapsmith" 13
wait "$pid" || fail "Mapsmith ended with status $?" 14
sleep 1
kill -0 "$game" 2>/dev/null || fail "the game ended with the editor" 15
import -window "$g" "$shots/game.png" || fail "no screenshot" 16
kill "$game"
exit 0
