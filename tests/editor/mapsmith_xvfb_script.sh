#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside an X server (tests/support/xvfb_session.sh), as a designer would:
#   delete:  start Mapsmith, click a level in the list, delete it through the pop-up Level menu,
#            answer Yes to the question, leave by File > Exit; exit code 0 when the program ended
#            normally.
#   missing: start Mapsmith with a fixed picture missing, close the message it shows with Return;
#            exit code 0 when the program then ended with status 1.
#   undo:    select level 1 onto the surface, click the surface (the eraser paints), press Ctrl+Z,
#            Save As on level 1, leave by File > Exit; exit code 0 when the program ended
#            normally without asking anything more.
#   paint:   the same without Ctrl+Z.
#   drag:    select level 1, drag the eraser across row 9 of the surface in one quick move, Save As
#            on level 1, leave by File > Exit.
# Every wait polls for what the step brings about; its limit is for a program that hangs, not for
# a slow one. Keys and clicks that go to one window need no pause between them (the X server and Qt
# keep their order); a click waits until no window covers the point it aims at.
set -u
mode=$1
prog=$2
log=$3
limit=${GV_SESSION_LIMIT:-90}  # seconds
# The tests around may run on the offscreen platform; this one needs the X server.
unset QT_QPA_PLATFORM
"$prog" >"$log" 2>&1 &
pid=$!
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit "$2"; }

# Runs COMMAND... every tenth of a second until it succeeds; fails after the limit.
wait_until() {
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(named "$1")" ]; }
# True when window $1 is no longer visible.
hidden() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
# A visible window of the program other than the main one.
other_window() {
  local c
  for c in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$c" != "$w" ] && { echo "$c"; return 0; }
  done
  return 1
}
has_other_window() { other_window >/dev/null; }
only_main_window() { ! has_other_window; }

wait_until shown '^Gobbler Vortex Mapsmith$' || fail "no window" 10
w=$(named '^Gobbler Vortex Mapsmith$')

if [ "$mode" = missing ]; then
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key Return
  wait_until ended || fail "the program did not end after its message" 13
  wait "$pid"
  status=$?
  [ "$status" -eq 1 ] || { echo "ended with status $status, not 1"; exit 14; }
  exit 0
fi

xdotool windowfocus --sync "$w" 2>/dev/null

# Waits for the question titled $1, answers Yes and waits until it has gone (another of the same
# title may follow).
answer_yes() {
  wait_until shown "^$1\$" || fail "no question \"$1\"" 16
  local q
  q=$(named "^$1\$")
  xdotool windowfocus --sync "$q" 2>/dev/null
  xdotool key alt+y
  wait_until hidden "$q" || fail "Yes did not close \"$1\"" 17
}
# Clicks level 1 and chooses the pop-up Level menu's item number $1 with the arrow keys.
level_item() {
  wait_until only_main_window || fail "a window is still open" 18
  # The first item of the list, just below its top edge.
  xdotool mousemove --window "$w" 60 94 click 1
  wait_until has_other_window || fail "the Level menu did not pop up" 11
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
exit_program() {
  wait_until only_main_window || fail "a window is still open" 18
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key alt+f e
  wait_until ended || fail "File > Exit did not end the program" 12
  wait "$pid"
  exit $?
}

if [ "$mode" = undo ] || [ "$mode" = paint ]; then
  level_item 1
  answer_yes "Load Confirmation"
  # The surface starts 128 pixels right of the list; its middle is well inside.
  xdotool mousemove --window "$w" 330 260 click 1
  if [ "$mode" = undo ]; then
    xdotool windowfocus --sync "$w" 2>/dev/null
    xdotool key ctrl+z
  fi
  level_item 2
  answer_yes "Save Confirmation"
  # The fixture's levels have problems the level check finds: Save As asks once more.
  answer_yes "Save Confirmation"
  exit_program
fi

if [ "$mode" = drag ]; then
  level_item 1
  answer_yes "Load Confirmation"
  # The surface's top left corner is at (128, 84) of the window; row 9's middle is 11 + 9 * 22 below
  # it. One jump from column 0 to column 18: the window system reports no position in between.
  xdotool mousemove --window "$w" 139 293 mousedown 1
  xdotool mousemove --window "$w" 535 293
  xdotool mouseup 1
  level_item 2
  answer_yes "Save Confirmation"
  # As above: the level check's question comes next.
  answer_yes "Save Confirmation"
  exit_program
fi

# The list fills its whole height with levels, so any point inside it is a level.
xdotool mousemove --window "$w" 60 220 click 1
wait_until has_other_window || fail "the Level menu did not pop up" 11
# D is Delete's access key in the pop-up; Delete asks first, and Yes is its Y key.
xdotool key d
answer_yes "Delete Confirmation"
exit_program
