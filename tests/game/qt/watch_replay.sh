#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game to the hall of fame as a player would, inside an X server (run under xvfb-run), then
# watches its replay twice: by a click on its place on the hall of fame (to its end), and from
# Game > Watch Replay... (left with Esc). Then --replay watches it at once, at twice the pace.
#   watch_replay.sh PROGRAM SHOTS_FOLDER NAME
# Screenshots of the main window at each step go into SHOTS_FOLDER.
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
name=$3
mkdir -p "$shots"
shot() { import -window "$main" "$shots/$1.png"; }

start_game "$program" "$shots"
# No lives beyond the first (Game Configuration by its access keys), then New Game.
xdotool key alt+o
sleep 0.3
xdotool key g
config=$(wait_for_window '^Game Configuration$') || { echo "no Game Configuration"; kill $pid; exit 93; }
xdotool windowfocus --sync "$config"
xdotool key alt+l Home
sleep 0.3
xdotool key alt+o
sleep 0.7
xdotool windowfocus --sync "$main"
xdotool key F2
sleep 1
xdotool key F3   # the ghost soon catches the Gobbler
entry=$(wait_for_window '^Congratulations!$') || { shot 9-no-name-entry; echo "the name entry never opened"; kill $pid; exit 91; }
sleep 0.3
xdotool type --delay 40 "$name"
xdotool key Return
sleep 1
xdotool windowfocus --sync "$main"
shot 1-hall-of-fame

# Place 1's line: below the menu bar, at 72..100 of the arena's 418 pixels.
xdotool mousemove --window "$main" 100 110 click 1
sleep 0.4
shot 2-replay-from-its-place
sleep 5          # its pause (as long as the player's, at most two seconds) and its few ticks
shot 3-after-the-replay

xdotool key alt+g
sleep 0.3
xdotool key w
list=$(wait_for_window '^Watch Replay$') || { shot 9-no-list; echo "no Watch Replay window"; kill $pid; exit 94; }
xdotool windowfocus --sync "$list"
xdotool key Return
sleep 0.4
xdotool windowfocus --sync "$main"
shot 4-replay-from-the-list
xdotool key Escape
sleep 0.6
shot 5-left-with-esc

xdotool key alt+g
sleep 0.3
xdotool key e
sleep 0.5
xdotool key Return
wait_for_exit $pid || { echo "the program did not end"; kill $pid; exit 92; }
wait $pid || exit $?

# --replay: the replay at once, at twice the pace, then the title.
replay=$(ls "$(dirname "$program")"/gobbler/game/replays/*.gvr | head -n 1)
"$program" --replay "$replay" >"$shots/program-replay.log" 2>&1 &
pid=$!
main=$(wait_for_window '^Gobbler Vortex$') || { echo "no main window for --replay"; kill $pid; exit 90; }
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key 2
shot 6-replay-from-the-command-line
sleep 5
shot 7-title-after-the-replay
kill $pid
wait $pid 2>/dev/null
exit 0
