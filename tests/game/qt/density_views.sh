#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gobbler at one device pixel ratio, inside an X server (run under xvfb-run): a screenshot of the
# main window at the title, and one just after F2, when the first life stands paused.
#   density_views.sh PROGRAM SHOTS_FOLDER SCALE_FACTOR
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
export QT_SCALE_FACTOR=$3
mkdir -p "$shots"
start_game "$program" "$shots"
shot() { import -window "$main" "$shots/$1.png"; }
shot title
xdotool key F2
sleep 0.8
shot paused
kill $pid
wait $pid 2>/dev/null
exit 0
