#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gobbler at one device pixel ratio, inside an X server (run under tests/support/xvfb_session.sh):
# a screenshot of the main window at the title once it stands still, and one after F2 as soon as
# the first life stands paused (the pause picture moves).
#   density_views.sh PROGRAM SHOTS_FOLDER SCALE_FACTOR
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
export QT_SCALE_FACTOR=$3
mkdir -p "$shots"
start_game "$program" "$shots"
shot() { import -window "$main" "$shots/$1.png"; }
settle_shot "$main" "$shots/title.png" 0 || { echo "the title never stood still"; kill $pid; exit 80; }
xdotool key F2
wait_until moving "$main" "$shots/motion" || { echo "the life did not begin paused"; kill $pid; exit 98; }
shot paused
kill $pid
wait $pid 2>/dev/null
exit 0
