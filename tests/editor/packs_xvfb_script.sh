#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside xvfb-run, as a designer and then a player would:
#   Mapsmith: click level 1 of level.dat, Edit > Copy Level; File > Open Level File, type the second
#   file's name into the dialog; click its level 1, Edit > Paste Level Below; select the pasted
#   level 2 onto the surface and Save As over level 1; File > Exit.
#   Gobbler SECOND: every life begins paused, F3 starts it, the ghost soon ends it; the name goes
#   into the name entry; Game > Exit.
#   packs_xvfb_script.sh MAPSMITH GOBBLER SECOND SHOTS NAME
# Exit code 0 when every step happened; the files are the caller's to judge.
set -u
mapsmith=$1
gobbler=$2
second=$3
shots=$4
name=$5
mkdir -p "$shots"
. "$(dirname "$0")/../game/qt/x_session.sh"
shot() { import -window root "$shots/$1.png" 2>/dev/null; }
fail() { echo "$1"; shot "9-failed"; kill "$pid" 2>/dev/null; exit "$2"; }

# Waits for the question titled $1 and answers Yes; with `optional`, a question that does not come
# is no failure.
answer_yes() {
  local q
  if ! q=$(wait_for_window "^$1\$"); then
    [ "${2:-}" = optional ] && return 0
    fail "no question \"$1\"" 20
  fi
  xdotool windowfocus --sync "$q" 2>/dev/null
  xdotool key alt+y
  # Gone before the next step looks for a window.
  for _ in $(seq 50); do [ -z "$(window_named "^$1\$")" ] && break; sleep 0.1; done
}
# The visible windows of the program other than the main one (a pop-up menu, a dialog).
others() {
  for c in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do [ "$c" != "$w" ] && echo "$c"; done
}
# Clicks level $1 of the list (its rows are 61 pixels high, the first at the list's top) and waits
# for the pop-up Level menu.
click_level() {
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool mousemove --window "$w" 30 $((84 + 10 + 61 * ($1 - 1) + 30)) click 1
  for _ in $(seq 50); do [ -n "$(others)" ] && break; sleep 0.1; done
  [ -n "$(others)" ] || fail "the Level menu did not pop up for level $1" 19
  sleep 0.3
}
# Closes the pop-up Level menu and waits until it is gone; the pointer leaves the list for the empty
# end of the menu bar, where no tool tip comes up.
close_menu() {
  xdotool key Escape
  xdotool mousemove --window "$w" 520 8
  for _ in $(seq 50); do [ -z "$(others)" ] && break; sleep 0.1; done
  [ -z "$(others)" ] || fail "the Level menu did not close" 21
}
menu_key() {
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key "$1"
  sleep 0.4
  xdotool key "$2"
  sleep 0.5
}

"$mapsmith" >"$shots/mapsmith.log" 2>&1 &
pid=$!
w=$(wait_for_window '^Gobbler Vortex Mapsmith$') || fail "no editor window" 10
sleep 0.5
shot 1-level-dat

click_level 1
close_menu
menu_key alt+e c

menu_key alt+f o
d=$(wait_for_window '^Open Level File$') || fail "no Open Level File dialog" 11
xdotool windowfocus --sync "$d" 2>/dev/null
sleep 0.3
xdotool type --delay 20 "$second"
xdotool key Return
w2=$(wait_for_window '^Gobbler Vortex Mapsmith - second.gvpack$') || fail "the second file did not open" 12
[ "$w2" = "$w" ] || fail "another window took the second file" 13
sleep 0.5
shot 2-second-file

click_level 1
close_menu
menu_key alt+e p
sleep 0.5
shot 3-pasted

# Level 2, the pasted one, onto the surface: Select is the pop-up menu's first item.
click_level 2
xdotool key Down Return
answer_yes "Load Confirmation"
# Save As over level 1: the second item; the check may find problems and ask again.
click_level 1
xdotool key Down Down Return
answer_yes "Save Confirmation"
answer_yes "Save Confirmation" optional
sleep 0.5
shot 4-saved

menu_key alt+f e
wait_for_exit "$pid" || fail "File > Exit did not end Mapsmith" 14
wait "$pid" || fail "Mapsmith ended with status $?" 15

# The player: the game on the second file, to the hall of fame.
"$gobbler" "$second" >"$shots/gobbler.log" 2>&1 &
pid=$!
w=$(wait_for_window '^Gobbler Vortex - second$') || fail "the game did not open the pack" 16
sleep 1
xdotool windowfocus --sync "$w" 2>/dev/null
shot 5-game
entry=""
for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key F3
  sleep 1.2
  entry=$(window_named '^Congratulations!$')
  [ -n "$entry" ] && break
done
[ -n "$entry" ] || fail "the name entry never opened" 17
xdotool windowfocus --sync "$entry" 2>/dev/null
sleep 0.3
xdotool type --delay 40 "$name"
xdotool key Return
sleep 1
shot 6-hall-of-fame
xdotool windowfocus --sync "$w" 2>/dev/null
menu_key alt+g e
answer_yes "Exit Gobbler Vortex"
wait_for_exit "$pid" || fail "Game > Exit did not end the game" 18
wait "$pid"
exit $?
