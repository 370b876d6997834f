#!/usr/bin/env bash
# Runs inside xvfb-run, as a designer would:
#   delete:  start Mapsmith, click a level in the list, delete it through the pop-up Level menu,
#            answer Yes to the question, leave by File > Exit; exit code 0 when the program ended
#            normally.
#   missing: start Mapsmith with a fixed picture missing, close the message it shows with Return;
#            exit code 0 when the program then ended with status 1.
#   undo:    select level 1 onto the surface, click the surface (the eraser paints), press Ctrl+Z,
#            Save As on level 1, leave by File > Exit; exit code 0 when the program ended
#            normally without asking anything more.
#   paint:   the same without Ctrl+Z.
#   drag:    select level 1, drag the eraser across row 9 of the surface in one quick move, Save As
#            on level 1, leave by File > Exit.
set -u
mode=$1
prog=$2
log=$3
# The tests around may run on the offscreen platform; this one needs the X server.
unset QT_QPA_PLATFORM
"$prog" >"$log" 2>&1 &
pid=$!
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit "$2"; }

w=""
for _ in $(seq 100); do
  w=$(xdotool search --onlyvisible --name '^Gobbler Vortex Mapsmith$' 2>/dev/null | head -n 1)
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] || fail "no window" 10
sleep 0.5

if [ "$mode" = missing ]; then
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key Return
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after its message" 13
  wait "$pid"
  status=$?
  [ "$status" -eq 1 ] || { echo "ended with status $status, not 1"; exit 14; }
  exit 0
fi

# Waits for a visible window of the program other than the main one and prints its id.
popup_of() {
  local found=""
  for _ in $(seq 50); do
    for c in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$c" != "$w" ] && found=$c
    done
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
# Waits for the question titled $1 and answers Yes.
answer_yes() {
  local q=""
  for _ in $(seq 50); do
    q=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$q" ] && break
    sleep 0.1
  done
  [ -n "$q" ] || fail "no question \"$1\"" 16
  xdotool windowfocus --sync "$q" 2>/dev/null
  xdotool key alt+y
  sleep 0.5
}
# Clicks level 1 and chooses the pop-up Level menu's item number $1 with the arrow keys.
level_item() {
  # The first item of the list, just below its top edge.
  xdotool mousemove --window "$w" 60 94 click 1
  [ -n "$(popup_of)" ] || fail "the Level menu did not pop up" 11
  sleep 0.3
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
exit_program() {
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key alt+f
  sleep 0.3
  xdotool key e
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "File > Exit did not end the program" 12
  wait "$pid"
  exit $?
}

if [ "$mode" = undo ] || [ "$mode" = paint ]; then
  level_item 1
  answer_yes "Load Confirmation"
  # The surface starts 128 pixels right of the list; its middle is well inside.
  xdotool mousemove --window "$w" 330 260 click 1
  sleep 0.3
  if [ "$mode" = undo ]; then
    xdotool windowfocus --sync "$w" 2>/dev/null
    xdotool key ctrl+z
    sleep 0.3
  fi
  level_item 2
  answer_yes "Save Confirmation"
  # The fixture's levels have problems the level check finds: Save As asks once more.
  answer_yes "Save Confirmation"
  exit_program
fi

if [ "$mode" = drag ]; then
  level_item 1
  answer_yes "Load Confirmation"
  # The surface's top left corner is at (128, 84) of the window; row 9's middle is 11 + 9 * 22 below
  # it. One jump from column 0 to column 18: the window system reports no position in between.
  xdotool mousemove --window "$w" 139 293 mousedown 1
  sleep 0.3
  xdotool mousemove --window "$w" 535 293
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
  level_item 2
  answer_yes "Save Confirmation"
  # As above: the level check's question comes next.
  answer_yes "Save Confirmation"
  exit_program
fi

# The list fills its whole height with levels, so any point inside it is a level.
xdotool mousemove --window "$w" 60 220 click 1

popup=""
for _ in $(seq 50); do
  for c in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$c" != "$w" ] && popup=$c
  done
  [ -n "$popup" ] && break
  sleep 0.1
done
[ -n "$popup" ] || fail "the Level menu did not pop up" 11
sleep 0.3
# D is Delete's access key in the pop-up.
xdotool key d
# Delete asks first; Yes is its Y key.
question=""
for _ in $(seq 50); do
  question=$(xdotool search --onlyvisible --name '^Delete Confirmation$' 2>/dev/null | head -n 1)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "Delete did not ask" 15
xdotool windowfocus --sync "$question" 2>/dev/null
xdotool key alt+y
sleep 1
exit_program
