#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gobbler on a 1024 x 768 screen as a player uses it, inside an X server (run under
# tests/support/xvfb_session.sh), with
# openbox as the window manager or with none: F7, F6, the window moved, full screen and back, the
# window moved low and right, F6 again. After each step one line goes into SHOTS/geometry.txt:
#   STEP X Y WIDTH HEIGHT LEFT RIGHT TOP BOTTOM
# the window's inner rectangle on the screen and the frame the window manager puts around it.
#   small_screen.sh PROGRAM SHOTS_FOLDER wm|none
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
mkdir -p "$shots"
if [ "$3" = wm ]; then
  openbox --sm-disable >"$shots/openbox.log" 2>&1 &
  wm=$!
  # Openbox names itself on the root window before it manages new windows (a window mapped then
  # may stay unmapped); the work area comes once it does.
  has_work_area() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q =; }
  wait_until has_work_area || { echo "openbox did not start"; exit 89; }
fi
start_game "$program" "$shots"
: >"$shots/geometry.txt"
geometry() { xwininfo -id "$main" | awk '/Absolute upper-left [XY]|^ *Width|^ *Height/ { printf "%s ", $NF }'; }
moved_on() { [ "$(geometry)" != "$last" ]; }
# The window stands where the window system put it: the same geometry for a second.
stands() {
  local before
  before=$(geometry)
  for _ in 1 2 3; do
    sleep 0.3
    [ "$(geometry)" = "$before" ] || return 1
  done
}
last=""
# record STEP [same]: once the window has changed (unless the step should change nothing) and
# stands still, its place and frame.
record() {
  if [ "${2:-}" != same ] && [ -n "$last" ]; then
    wait_until moved_on || { echo "$1: the window did not change"; kill $pid; exit 88; }
  fi
  wait_until stands || { echo "$1: the window never stood still"; kill $pid; exit 87; }
  last=$(geometry)
  local x y w h extents
  x=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ { print $NF }')
  y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ { print $NF }')
  w=$(xwininfo -id "$main" | awk '/^ *Width/ { print $NF }')
  h=$(xwininfo -id "$main" | awk '/^ *Height/ { print $NF }')
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  echo "$1 $x $y $w $h ${extents:-0 0 0 0}" >>"$shots/geometry.txt"
  import -window root "$shots/$1.png"
}
record start
xdotool key F7
record F7 same
xdotool key F6
record F6
xdotool windowmove "$main" 300 60
record moved
xdotool key F11
record full-screen
xdotool key Escape
record back
xdotool key F5
xdotool windowmove "$main" 580 300
record low-right
xdotool key F6
record F6-low-right
kill $pid
wait $pid 2>/dev/null
[ -n "${wm:-}" ] && kill "$wm"
exit 0
