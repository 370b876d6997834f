# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the X sessions of Gobbler and Mapsmith: finding their windows, waiting for what a step
# brings about, and taking screenshots. Each wait polls for its condition; its limit is for a
# program that hangs, not for a slow one, since a loaded machine may take many seconds for what
# takes a fraction of one when it is idle. Key presses and clicks need no pause between them: the
# X server and Qt hand them on in the order they were made.
# The tests around may run on the offscreen platform; these sessions need the X server.
unset QT_QPA_PLATFORM
session_limit=${GV_SESSION_LIMIT:-90}  # seconds

# The first visible window whose title matches the pattern, if any.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# Runs COMMAND... every tenth of a second until it succeeds; fails after session_limit seconds.
wait_until() {
  local end=$((SECONDS + session_limit))
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# Waits for a visible window whose title matches the pattern and prints it.
wait_for_window() {
  local w=""
  local end=$((SECONDS + session_limit))
  until w=$(window_named "$1") && [ -n "$w" ]; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
  echo "$w"
}

no_window_named() { [ -z "$(window_named "$1")" ]; }
# Waits until no visible window's title matches the pattern.
wait_for_no_window() { wait_until no_window_named "$1"; }

has_ended() { ! kill -0 "$1" 2>/dev/null; }
# Waits for process $1 to end; fails when it is still running.
wait_for_exit() { wait_until has_ended "$1"; }

# Starts the game PROGRAM with its output in SHOTS/program.log, waits for its main window and gives
# it the keyboard: sets pid and main. Ends the session (status 90) when no window appears.
start_game() {
  "$1" >"$2/program.log" 2>&1 &
  pid=$!
  main=$(wait_for_window '^Gobbler Vortex$') || { echo "no main window"; kill $pid; exit 90; }
  xdotool windowfocus --sync "$main"
}

# How many pixels differ between two pictures (all of them when their sizes differ).
pixels_differing() {
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  case "$n" in
    ''|*[!0-9.e+]*) echo 999999999 ;;
    *) awk -v n="$n" 'BEGIN { printf "%d\n", n }' ;;
  esac
}

# settle_shot WINDOW FILE PIXELS [PAIRS]: screenshots of WINDOW (an id, or root), a third of a
# second apart, until PAIRS (1 unless told) pairs in a row differ in at most PIXELS pixels; the last
# goes to FILE. Fails when the window never stands still.
settle_shot() {
  local end=$((SECONDS + session_limit)) still=0
  import -window "$1" "$2"
  for (( ; ; )); do
    sleep 0.3
    import -window "$1" "$2.next.png"
    if [ "$(pixels_differing "$2" "$2.next.png")" -le "$3" ]; then
      still=$((still + 1))
    else
      still=0
    fi
    mv "$2.next.png" "$2"
    [ $still -ge "${4:-1}" ] && return 0
    [ $SECONDS -ge $end ] && return 1
  done
}

# shot_unlike WINDOW FILE REFERENCE PIXELS: screenshots of WINDOW into FILE until one differs from
# the picture REFERENCE in more than PIXELS pixels.
shot_unlike() {
  local end=$((SECONDS + session_limit))
  for (( ; ; )); do
    import -window "$1" "$2"
    [ "$(pixels_differing "$2" "$3")" -gt "$4" ] && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# How many pixels differ between the top 418 x 418 of two pictures of the main window (the menu bar
# and the arena at the normal view).
top_differing() {
  convert "$1" -crop 418x418+0+0 +repage "$1.top.png" && convert "$2" -crop 418x418+0+0 +repage "$2.top.png" &&
    pixels_differing "$1.top.png" "$2.top.png"
  rm -f "$1.top.png" "$2.top.png"
}
# top_unlike REFERENCE FILE: FILE's top differs from REFERENCE's in more than 30 % of its pixels.
top_unlike() { [ "$(top_differing "$1" "$2")" -gt $((418 * 418 * 3 / 10)) ]; }
# top_like REFERENCE FILE: FILE's top is REFERENCE's, pixel for pixel.
top_like() { [ "$(top_differing "$1" "$2")" -eq 0 ]; }

# shot_when WINDOW FILE TEST...: screenshots of WINDOW into FILE until `TEST... FILE` holds.
shot_when() {
  local window=$1 file=$2 end=$((SECONDS + session_limit))
  shift 2
  for (( ; ; )); do
    import -window "$window" "$file"
    "$@" "$file" && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# moving WINDOW SCRATCH: two screenshots of WINDOW a tenth of a second apart differ. At the start
# of a life only the pause picture moves, so this tells that the life waits for F3.
moving() {
  import -window "$1" "$2.a.png" && sleep 0.1 && import -window "$1" "$2.b.png" &&
    [ "$(pixels_differing "$2.a.png" "$2.b.png")" -gt 0 ]
}
