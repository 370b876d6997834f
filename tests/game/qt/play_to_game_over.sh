#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays Gobbler to the hall of fame as a player would, inside an X server (run under
# tests/support/xvfb_session.sh): Game Configuration takes the lives down to none by its access
# keys, F2 starts a game, F3 starts its life, the name goes into the name entry, Exit ends the
# program.
#   play_to_game_over.sh PROGRAM SHOTS_FOLDER NAME
# Saves a screenshot of each screen into SHOTS_FOLDER and exits with the program's exit status.
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
name=$3
mkdir -p "$shots"
shot() { import -window root "$shots/$1.png"; }
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit "$2"; }
# A visible window of the program other than the main one (a menu).
has_popup() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qvx "$main"; }

start_game "$program" "$shots"
shot 1-title

# No lives beyond the first, set from the keyboard in Game Configuration: Alt+G and Alt+L move to
# their sliders (not to the Game menu), Home takes the first value, Alt+O is OK (not the Option menu).
xdotool key alt+o g
config=$(wait_for_window '^Game Configuration$') || { shot 9-no-configuration; fail "no Game Configuration" 93; }
xdotool windowfocus --sync "$config"
xdotool key alt+g
shot 1-configuration-alt-g
xdotool key alt+l Home alt+o
wait_for_no_window '^Game Configuration$' || { shot 9-configuration-open; fail "Alt+O did not close Game Configuration" 94; }
xdotool windowfocus --sync "$main"

# Every life begins paused (an F3 before that would be lost): F3 starts it once the pause picture
# moves, and the ghost soon ends it; with no lives left the first death ends the game and the name
# entry opens. Had the lives not been set to none, the next life would wait for another F3, which
# never comes.
xdotool key F2
wait_until moving "$main" "$shots/motion" || { shot 9-no-pause; fail "the life did not begin paused" 98; }
shot 2-life-begins-paused
xdotool key F3
entry=$(wait_for_window '^Congratulations!$') ||
  { shot 9-no-name-entry; fail "the name entry did not open after the first life" 91; }
shot 3-after-first-life
shot 4-name-entry
xdotool windowfocus --sync "$entry"
xdotool type --delay 40 "$name"
xdotool key Return
wait_for_no_window '^Congratulations!$' || { shot 9-name-entry-open; fail "Return did not close the name entry" 96; }
settle_shot root "$shots/5-hall-of-fame.png" 0 || fail "the hall of fame never stood still" 99

xdotool windowfocus --sync "$main"
xdotool key alt+g
wait_until has_popup || { shot 9-no-game-menu; fail "Alt+G did not open the Game menu" 95; }
shot 6-game-menu
xdotool key e
question=$(wait_for_window '^Exit Gobbler Vortex$') || { shot 9-no-exit-question; fail "Exit did not ask" 97; }
shot 7-exit-question
xdotool windowfocus --sync "$question"
xdotool key Return
wait_for_exit "$pid" || fail "the program did not end" 92
wait "$pid"
exit $?
