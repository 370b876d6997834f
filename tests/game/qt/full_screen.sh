#!/usr/bin/env bash
# Full screen as a player turns it on and off, inside an X server (run under xvfb-run): F11 at the
# title, a screenshot of the whole screen, Escape, another screenshot.
#   full_screen.sh PROGRAM SHOTS_FOLDER
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
mkdir -p "$shots"
start_game "$program" "$shots"
xdotool key F11
sleep 1.2
import -window root "$shots/full-screen.png"
xdotool key Escape
sleep 1.2
import -window root "$shots/window.png"
kill $pid
wait $pid 2>/dev/null
exit 0
