#!/usr/bin/env bash
# Pauses Gobbler at each view size as a player would, inside an X server (run under xvfb-run), and
# takes a screenshot of the main window just before and just after each pause.
#   pause_at_three_views.sh PROGRAM SHOTS_FOLDER
# The level lets the Gobbler eat a corridor and stop at its end, so the board stands still.
set -u
. "$(dirname "$0")/x_session.sh"
program=$1
shots=$2
mkdir -p "$shots"
"$program" >"$shots/program.log" 2>&1 &
pid=$!
main=$(wait_for_window '^Gobbler Vortex$') || { echo "no main window"; kill $pid; exit 90; }
sleep 1
xdotool windowfocus --sync "$main"
shot() { import -window "$main" "$shots/$1.png"; }
shot title

xdotool key F2   # the life begins paused
sleep 0.7
for view in 100 150 200; do
  case $view in 150) xdotool key F6 ;; 200) xdotool key F7 ;; esac
  xdotool key F3   # play: the Gobbler eats the corridor and stops at the wall
  sleep 1.2
  shot "playing-$view"
  xdotool key F3   # pause
  sleep 0.4
  shot "paused-$view"
done
kill $pid
wait $pid 2>/dev/null
exit 0
