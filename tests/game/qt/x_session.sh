# Sourced by the Xvfb sessions of Gobbler: finding its windows and taking screenshots.
# The tests around may run on the offscreen platform; these sessions need the X server.
unset QT_QPA_PLATFORM

# The first visible window whose title matches the pattern, if any.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# Starts the game PROGRAM with its output in SHOTS/program.log, waits for its main window and gives
# it the keyboard: sets pid and main. Ends the session (status 90) when no window appears.
start_game() {
  "$1" >"$2/program.log" 2>&1 &
  pid=$!
  main=$(wait_for_window '^Gobbler Vortex$') || { echo "no main window"; kill $pid; exit 90; }
  sleep 1
  xdotool windowfocus --sync "$main"
}

# Waits up to ten seconds for such a window and prints it.
wait_for_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(window_named "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to five seconds for process $1 to end; fails when it is still running.
wait_for_exit() {
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
