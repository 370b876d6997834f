#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside an X server (tests/support/xvfb_session.sh), as a designer and then a player would:
#   Mapsmith: click level 1 of level.dat, Edit > Copy Level; File > Open Level File, type the second
#   file's name into the dialog; click its level 1, Edit > Paste Level Below; select the pasted
#   level 2 onto the surface and Save As over level 1; File > Exit.
#   Gobbler SECOND: the game starts at once; Game Configuration takes the lives down to none and
#   Restart Game starts the game again with them; F3 starts the life, the ghost soon ends it; the
#   name goes into the name entry; Game > Exit.
#   packs_xvfb_script.sh MAPSMITH GOBBLER SECOND SHOTS NAME
# Exit code 0 when every step happened; the files are the caller's to judge. Every step waits for
# what the one before brings about (a window shown or gone, the file written, a picture still);
# keys and clicks to one window need no pause between them, since the X server and Qt keep their
# order.
set -u
mapsmith=$1
gobbler=$2
second=$3
shots=$4
name=$5
mkdir -p "$shots"
. "$(dirname "$0")/../game/qt/x_session.sh"
pid=""
# A picture of the screen for a look afterwards; the step before has waited for what it shows.
shot() { import -window root "$shots/$1.png" 2>/dev/null; }
fail() { echo "$1"; import -window root "$shots/9-failed.png" 2>/dev/null; kill "$pid" 2>/dev/null; exit "$2"; }

# True when window $1 is no longer visible.
hidden() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
# The visible windows of the program other than the main one (a pop-up menu, a dialog).
others() {
  for c in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do [ "$c" != "$w" ] && echo "$c"; done
}
has_others() { [ -n "$(others)" ]; }
only_main() { [ -z "$(others)" ]; }
# Waits for the question titled $1, answers Yes and waits until it has gone (another of the same
# title may follow).
answer_yes() {
  local q
  q=$(wait_for_window "^$1\$") || fail "no question \"$1\"" 20
  xdotool windowfocus --sync "$q" 2>/dev/null
  xdotool key alt+y
  wait_until hidden "$q" || fail "Yes did not close \"$1\"" 22
}
# Clicks level $1 of the list (its rows are 61 pixels high, the first at the list's top) and waits
# for the pop-up Level menu.
click_level() {
  wait_until only_main || fail "a window is still open before level $1 is clicked" 23
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool mousemove --window "$w" 30 $((84 + 10 + 61 * ($1 - 1) + 30)) click 1
  wait_until has_others || fail "the Level menu did not pop up for level $1" 19
}
# Closes the pop-up Level menu and waits until it is gone; the pointer leaves the list for the empty
# end of the menu bar, where no tool tip comes up.
close_menu() {
  xdotool key Escape
  xdotool mousemove --window "$w" 520 8
  wait_until only_main || fail "the Level menu did not close" 21
}
# A menu's item by the access keys of the menu and the item.
menu_key() {
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key "$1" "$2"
}
# The level count at the start of a level file.
level_count() { od -An -tu1 -N2 "$1" | awk '{ print $1 + 256 * $2 }'; }
has_levels() { [ "$(level_count "$1")" = "$2" ]; }
differs() { ! cmp -s "$1" "$2"; }
file_or_question() { differs "$1" "$2" || [ -n "$(window_named "^$3\$")" ]; }

"$mapsmith" >"$shots/mapsmith.log" 2>&1 &
pid=$!
w=$(wait_for_window '^Gobbler Vortex Mapsmith$') || fail "no editor window" 10
shot 1-level-dat

# Copy Level changes nothing on screen; the keys that follow come after it all the same.
click_level 1
close_menu
menu_key alt+e c

menu_key alt+f o
d=$(wait_for_window '^Open Level File$') || fail "no Open Level File dialog" 11
xdotool windowfocus --sync "$d" 2>/dev/null
xdotool type --delay 20 "$second"
xdotool key Return
w2=$(wait_for_window '^Gobbler Vortex Mapsmith - second.gvpack$') || fail "the second file did not open" 12
[ "$w2" = "$w" ] || fail "another window took the second file" 13
wait_for_no_window '^Open Level File$' || fail "the Open Level File dialog stayed open" 24
shot 2-second-file

# Paste Level Below writes the file at once, then lists its levels again.
click_level 1
close_menu
menu_key alt+e p
wait_until has_levels "$second" 2 || fail "Paste Level Below did not add a level to the file" 25
shot 3-pasted

# Level 2, the pasted one, onto the surface: Select is the pop-up menu's first item.
click_level 2
xdotool key Down Return
answer_yes "Load Confirmation"
# Save As over level 1: the second item. The level check may find problems and ask once more
# before the file is written.
cp "$second" "$shots/before-save.gvpack"
click_level 1
xdotool key Down Down Return
answer_yes "Save Confirmation"
wait_until file_or_question "$second" "$shots/before-save.gvpack" "Save Confirmation" ||
  fail "Save As neither wrote the file nor asked again" 26
if ! differs "$second" "$shots/before-save.gvpack"; then
  answer_yes "Save Confirmation"
  wait_until differs "$second" "$shots/before-save.gvpack" || fail "Save As did not write the file" 27
fi
shot 4-saved

wait_until only_main || fail "a window is still open before File > Exit" 23
menu_key alt+f e
wait_for_exit "$pid" || fail "File > Exit did not end Mapsmith" 14
wait "$pid" || fail "Mapsmith ended with status $?" 15

# The player: the game on the second file, to the hall of fame. It starts playing at once, with
# the lives of the settings; with none beyond the first, the first death ends the game.
"$gobbler" "$second" >"$shots/gobbler.log" 2>&1 &
pid=$!
w=$(wait_for_window '^Gobbler Vortex - second$') || fail "the game did not open the pack" 16
xdotool windowfocus --sync "$w" 2>/dev/null
shot 5-game
# Alt+G and Alt+L move to their sliders (not to the Game menu), Home takes the first value, Alt+O
# is OK (not the Option menu).
configure() {
  menu_key alt+o g
  config=$(wait_for_window '^Game Configuration$') || fail "no Game Configuration" 28
  xdotool windowfocus --sync "$config" 2>/dev/null
  xdotool key "$@" alt+o
  wait_for_no_window '^Game Configuration$' || fail "Alt+O did not close Game Configuration" 29
  xdotool windowfocus --sync "$w" 2>/dev/null
}
pause_by_configuration() { configure; }
# The status bar: the bottom rows of a picture of the main window.
status_bar() { convert "$1" -gravity South -crop 0x22+0+0 +repage "$2"; }
# status_unlike WINDOW REFERENCE SCRATCH: the window's status bar differs from the picture REFERENCE.
status_unlike() {
  import -window "$1" "$3.png" && status_bar "$3.png" "$3-status.png" &&
    [ "$(pixels_differing "$3-status.png" "$2")" -gt 0 ]
}
configure alt+g alt+l Home
# The new lives count from the next game: Restart Game starts it. The restart waits for the paused
# life to go on: F3 lets it, and the old game's last tick writes the status bar, which no tick has
# written before.
menu_key alt+g r
answer_yes "Restart Game"
xdotool windowfocus --sync "$w" 2>/dev/null
import -window "$w" "$shots/before-restart.png"
status_bar "$shots/before-restart.png" "$shots/before-restart-status.png"
xdotool key F3
wait_until status_unlike "$w" "$shots/before-restart-status.png" "$shots/restart" ||
  fail "F3 did not let the restart happen" 32
# Game Configuration pauses the game however it stands: at the new game's first life, or in the
# old game's last tick, which the new game's first life, paused, follows. F3 then starts that life.
pause_by_configuration
xdotool key F3
entry=$(wait_for_window '^Congratulations!$') || fail "the name entry never opened" 17
xdotool windowfocus --sync "$entry" 2>/dev/null
xdotool type --delay 40 "$name"
xdotool key Return
wait_for_no_window '^Congratulations!$' || fail "Return did not close the name entry" 31
shot 6-hall-of-fame
menu_key alt+g e
answer_yes "Exit Gobbler Vortex"
wait_for_exit "$pid" || fail "Game > Exit did not end the game" 18
wait "$pid"
exit $?
