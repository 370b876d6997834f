#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game to the hall of fame as a player would, inside an X server (run under
# tests/support/xvfb_session.sh), then watches its replay twice: by a click on its place on the
# hall of fame (to its end), and from Game > Watch Replay... (left with Esc). Then --replay watches
# it at once, at twice the pace.
#   watch_replay.sh PROGRAM SHOTS_FOLDER NAME
# Screenshots of the main window at each step go into SHOTS_FOLDER, each taken once the window shows
# what the step brings about (the caller judges them).
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
name=$3
mkdir -p "$shots"
shot() { import -window "$main" "$shots/$1.png"; }
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit "$2"; }

start_game "$program" "$shots"
settle_shot "$main" "$shots/0-title.png" 0 || fail "the title never stood still" 80
# No lives beyond the first (Game Configuration by its access keys), then New Game.
xdotool key alt+o g
config=$(wait_for_window '^Game Configuration$') || fail "no Game Configuration" 93
xdotool windowfocus --sync "$config"
xdotool key alt+l Home alt+o
wait_for_no_window '^Game Configuration$' || fail "Alt+O did not close Game Configuration" 94
xdotool windowfocus --sync "$main"
xdotool key F2
wait_until moving "$main" "$shots/motion" || fail "the life did not begin paused" 98
xdotool key F3   # the ghost soon catches the Gobbler
entry=$(wait_for_window '^Congratulations!$') || { shot 9-no-name-entry; fail "the name entry never opened" 91; }
xdotool windowfocus --sync "$entry"
xdotool type --delay 40 "$name"
xdotool key Return
wait_for_no_window '^Congratulations!$' || fail "Return did not close the name entry" 96
xdotool windowfocus --sync "$main"
settle_shot "$main" "$shots/1-hall-of-fame.png" 0 || fail "the hall of fame never stood still" 81

# Place 1's line: below the menu bar, at 72..100 of the arena's 418 pixels. The replay shows, then
# (after its pause, as long as the player's, at most two seconds, and its few ticks) the hall of
# fame again.
xdotool mousemove --window "$main" 100 110 click 1
shot_when "$main" "$shots/2-replay-from-its-place.png" top_unlike "$shots/1-hall-of-fame.png" ||
  fail "no replay after the click" 82
shot_when "$main" "$shots/3-after-the-replay.png" top_like "$shots/1-hall-of-fame.png" ||
  fail "the replay did not end at the hall of fame" 83

xdotool key alt+g w
list=$(wait_for_window '^Watch Replay$') || { shot 9-no-list; fail "no Watch Replay window" 94; }
xdotool windowfocus --sync "$list"
xdotool key Return
wait_for_no_window '^Watch Replay$' || fail "Return did not close the Watch Replay window" 95
xdotool windowfocus --sync "$main"
shot_when "$main" "$shots/4-replay-from-the-list.png" top_unlike "$shots/1-hall-of-fame.png" ||
  fail "no replay from the list" 84
xdotool key Escape
shot_when "$main" "$shots/5-left-with-esc.png" top_like "$shots/1-hall-of-fame.png" ||
  fail "Esc did not leave the replay" 85

xdotool key alt+g e
question=$(wait_for_window '^Exit Gobbler Vortex$') || fail "Exit did not ask" 97
xdotool windowfocus --sync "$question"
xdotool key Return
wait_for_exit "$pid" || fail "the program did not end" 92
wait "$pid" || exit $?

# --replay: the replay at once, at twice the pace, then the title.
replay=$(ls "$(dirname "$program")"/gobbler/game/replays/*.gvr | head -n 1)
"$program" --replay "$replay" >"$shots/program-replay.log" 2>&1 &
pid=$!
main=$(wait_for_window '^Gobbler Vortex$') || fail "no main window for --replay" 90
xdotool windowfocus --sync "$main"
xdotool key 2
shot_when "$main" "$shots/6-replay-from-the-command-line.png" top_unlike "$shots/0-title.png" ||
  fail "--replay showed no replay" 86
shot_when "$main" "$shots/7-title-after-the-replay.png" top_like "$shots/0-title.png" ||
  fail "--replay did not end at the title" 87
kill $pid
wait $pid 2>/dev/null
exit 0
