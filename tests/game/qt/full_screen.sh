#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Full screen as a player turns it on and off, inside an X server (run under
# tests/support/xvfb_session.sh): F11 at the title, a screenshot of the whole screen once the
# window fills it and stands still, Escape, another screenshot once it is back.
#   full_screen.sh PROGRAM SHOTS_FOLDER
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
mkdir -p "$shots"
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit "$2"; }
start_game "$program" "$shots"
screen=$(xdotool getdisplaygeometry | tr ' ' x)
size_of_main() { xdotool getwindowgeometry "$main" 2>/dev/null | awk '/Geometry:/ { print $2 }'; }
fills_the_screen() { [ "$(size_of_main)" = "$screen" ]; }
leaves_the_screen() { ! fills_the_screen; }

xdotool key F11
wait_until fills_the_screen || fail "F11 did not fill the screen ($(size_of_main) of $screen)" 83
settle_shot root "$shots/full-screen.png" 0 || fail "the full screen never stood still" 84
xdotool key Escape
wait_until leaves_the_screen || fail "Escape did not leave full screen" 85
settle_shot root "$shots/window.png" 0 || fail "the window never stood still" 86
kill $pid
wait $pid 2>/dev/null
exit 0
