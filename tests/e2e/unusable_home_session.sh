#!/usr/bin/env bash
# Runs inside xvfb-run, as a user whose data folder cannot be made (HOME is a file): the installed
# game must still start at its title and say in a window of its own that it keeps no score, and
# Mapsmith must start and say why saving will fail.
#   unusable_home_session.sh GAME EDITOR LOG_FOLDER
# Exit codes: 0 both as expected; 10 no game window; 11 the game ended early; 12 no Mapsmith
# window; 13 Mapsmith showed no message; 14 Mapsmith ended early; 15 the game showed no message.
set -u
unset QT_QPA_PLATFORM
game=$1
editor=$2
logs=$3
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
wait_windows() {  # wait_windows PID COUNT: waits up to ten seconds for COUNT visible windows
  for _ in $(seq 100); do
    [ "$(windows_of "$1" | wc -l)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

"$game" >"$logs/game.log" 2>&1 &
pid=$!
wait_windows $pid 1 || { kill $pid; exit 10; }
wait_windows $pid 2 || { import -window root "$logs/game.png"; kill $pid; exit 15; }
sleep 1
kill -0 $pid 2>/dev/null || exit 11
import -window root "$logs/game.png"
kill $pid
wait $pid 2>/dev/null

"$editor" >"$logs/editor.log" 2>&1 &
pid=$!
wait_windows $pid 1 || { kill $pid; exit 12; }
wait_windows $pid 2 || { import -window root "$logs/editor.png"; kill $pid; exit 13; }
sleep 0.5
import -window root "$logs/editor.png"
kill -0 $pid 2>/dev/null || exit 14
kill $pid
wait $pid 2>/dev/null
exit 0
