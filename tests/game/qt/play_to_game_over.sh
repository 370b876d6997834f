#!/usr/bin/env bash
# Plays Gobbler to the hall of fame as a player would, inside an X server (run under xvfb-run):
# Game Configuration takes the lives down to none by its access keys, F2 starts a game, F3 starts
# its life, the name goes into the name entry, Exit ends the program.
#   play_to_game_over.sh PROGRAM SHOTS_FOLDER NAME
# Saves a screenshot of each screen into SHOTS_FOLDER and exits with the program's exit status.
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
name=$3
mkdir -p "$shots"
shot() { import -window root "$shots/$1.png"; }

"$program" >"$shots/program.log" 2>&1 &
pid=$!
main=$(wait_for_window '^Gobbler Vortex$') || { echo "no main window"; kill $pid; exit 90; }
sleep 1
xdotool windowfocus --sync "$main"
shot 1-title

# No lives beyond the first, set from the keyboard in Game Configuration: Alt+G and Alt+L move to
# their sliders (not to the Game menu), Home takes the first value, Alt+O is OK (not the Option menu).
xdotool key alt+o
sleep 0.3
xdotool key g
config=$(wait_for_window '^Game Configuration$') || { shot 9-no-configuration; echo "no Game Configuration"; kill $pid; exit 93; }
xdotool windowfocus --sync "$config"
xdotool key alt+g
sleep 0.3
shot 1-configuration-alt-g
xdotool key alt+l Home
sleep 0.3
xdotool key alt+o
sleep 0.7
[ -z "$(window_named '^Game Configuration$')" ] || { shot 9-configuration-open; echo "Alt+O did not close Game Configuration"; kill $pid; exit 94; }
xdotool windowfocus --sync "$main"

xdotool key F2
sleep 1
shot 2-life-begins-paused

# Every life begins paused: F3 starts it, and the ghost soon ends it; with no lives left the first
# death ends the game.
entry=""
for life in $(seq 1 14); do
  xdotool key F3
  sleep 1.2
  [ "$life" -eq 1 ] && shot 3-after-first-life
  entry=$(window_named '^Congratulations!$')
  [ -n "$entry" ] && break
done
[ -n "$entry" ] || { shot 9-no-name-entry; echo "the name entry never opened"; kill $pid; exit 91; }
[ "$life" -eq 1 ] || { echo "the game ended after $life lives, not after the first"; kill $pid; exit 95; }
sleep 0.5
shot 4-name-entry
xdotool type --delay 40 "$name"
xdotool key Return
sleep 1
shot 5-hall-of-fame

xdotool windowfocus --sync "$main"
xdotool key alt+g
sleep 0.5
shot 6-game-menu
xdotool key e
sleep 0.7
shot 7-exit-question
xdotool key Return
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "the program did not end"; kill $pid; exit 92; fi
wait $pid
exit $?
