#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The icon a program's main window gives the window manager, inside an X server (run under
# tests/support/xvfb_session.sh): _NET_WM_ICON as a list of numbers (width, height, then the ARGB pixels, for each size)
# into SHOTS/icon.txt, and WM_CLASS into SHOTS/class.txt.
#   window_icon.sh PROGRAM SHOTS_FOLDER TITLE_PATTERN
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
mkdir -p "$shots"
"$program" >"$shots/program.log" 2>&1 &
pid=$!
w=$(wait_for_window "$3") || { echo "no window named $3"; kill $pid; exit 90; }
has_icon() { xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q '='; }
wait_until has_icon || { echo "the window has no icon"; kill $pid; exit 91; }
xprop -id "$w" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON >"$shots/icon.txt"
xprop -id "$w" WM_CLASS >"$shots/class.txt"
kill $pid
wait $pid 2>/dev/null
exit 0
