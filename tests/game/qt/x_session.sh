# Sourced by the Xvfb sessions of Gobbler: finding its windows and taking screenshots.
# The tests around may run on the offscreen platform; these sessions need the X server.
unset QT_QPA_PLATFORM

# The first visible window whose title matches the pattern, if any.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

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
