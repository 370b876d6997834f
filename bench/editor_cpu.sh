#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU used by the real Mapsmith under Xvfb: idle, painting with No-Click Aid, and dragging with a
# button held; each painting phase as CPU time per pointer move and as a ratio to a reference window
# that repaints the cell under the pointer (bench/cell_reference_window.cpp), measured in the same
# X session with the same moves, the two programs taking turns pass by pass.
#
#   bench/editor_cpu.sh [BUILD_DIR] [PASSES]      (defaults: build/release, 6)
#
# Every move goes to the next cell of a path through all 361 cells, so every move paints a cell
# (the old sweep of 11-pixel steps landed half its moves on a cell already painted, and every pass
# after the first on a board already full). After each pass Ctrl+Z takes the pass back, so the next
# one paints again; the reference repaints itself whole at the same key. Moves are paced (4 ms
# apart) so that neither program falls behind and has moves merged. CPU time is summed over all
# threads of a program (schedstat); where perf can count a process's instructions, they are given as
# well, which a loaded machine moves much less. Needs Xvfb, xauth and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
passes=${2:-6}
[ -x "$build/bin/Mapsmith" ] && [ -x "$build/bench/cell_reference_window" ] || {
  echo "build $build first (scripts/build.sh release)" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xauth >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb, xauth and xdotool" >&2; exit 2; }

# A copy of the program folder, so that nothing touches the build's levels.
work=$(mktemp -d /tmp/editor_cpu.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build/bin/." "$work/"
cp "$build/bench/cell_reference_window" "$work/"

cat > "$work/session.sh" <<'INNER'
set -u
passes=$1
unset QT_QPA_PLATFORM  # the programs must use the X server even when the caller runs offscreen
cpu_ns() {  # CPU time of every thread of a process, in nanoseconds
  local total=0 run rest
  for f in /proc/$1/task/*/schedstat; do read -r run rest < "$f" && total=$((total + run)); done
  echo $total
}
window_of() {  # the visible window whose title is $1
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}

./Mapsmith >mapsmith.log 2>&1 & pid=$!
w=$(window_of '^Gobbler Vortex Mapsmith$')
[ -n "$w" ] || { echo "Mapsmith did not start"; cat mapsmith.log; kill $pid; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$w")"
# The same X transport as Mapsmith, which sends its paints over the connection (editor/main.cpp).
QT_XCB_NO_MITSHM=1 ./cell_reference_window "$WIDTH" "$HEIGHT" >/dev/null 2>&1 & ref=$!
rw=$(window_of '^Cell Reference Window$')
[ -n "$rw" ] || { echo "the reference window did not start"; kill $pid $ref; exit 1; }
xdotool windowmove "$rw" $((WIDTH + 20)) 0
sleep 2  # let start-up settle

# One pass: the centre of every cell of the surface (at 128, 84 in the window), row by row, each
# row the other way round from the last, so that each move goes to a side-neighbour.
path=()
for y in $(seq 0 18); do
  for i in $(seq 0 18); do
    x=$(( y % 2 == 0 ? i : 18 - i ))
    path+=(mousemove --window WINDOW $((128 + 22 * x + 11)) $((84 + 22 * y + 11)) sleep 0.004)
  done
done
moves_per_pass=361

# One pass over window $1 (with the left button held when $3 is "drag"); prints the CPU time that
# process $2 spent on it, in nanoseconds.
pass() {
  local win=$1 proc=$2 c0 c1
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool mousemove --window "$win" 139 95
  [ "$3" = drag ] && xdotool mousedown 1
  sleep 0.2
  c0=$(cpu_ns "$proc")
  xdotool "${path[@]//WINDOW/$win}"
  xdotool key ctrl+z
  sleep 0.2
  c1=$(cpu_ns "$proc")
  [ "$3" = drag ] && xdotool mouseup 1
  echo $((c1 - c0))
}
# The passes, the reference's and Mapsmith's taking turns so that both meet the same load; prints
# the CPU time a move of each, in microseconds.
# Where perf may count them, the instructions of each program over the phase are given too: on a
# loaded machine they move far less than CPU time does.
counting() {  # starts counting process $1's instructions into file $2; prints the counter's pid
  if [ "$use_perf" = 1 ]; then
    perf stat -x, -e instructions -p "$1" -o "$2" >/dev/null 2>&1 &
    echo $!
  fi
}
counted() { awk -F, '$3 ~ /instructions/ { print $1 }' "$1" 2>/dev/null; }
phase() {
  local kind=$1 m=0 r=0 pm pr mi ri
  pm=$(counting $pid perf-m.txt); pr=$(counting $ref perf-r.txt)
  sleep 0.3
  for _ in $(seq "$passes"); do
    r=$((r + $(pass "$rw" $ref "$kind")))
    m=$((m + $(pass "$w" $pid "$kind")))
  done
  if [ "$use_perf" = 1 ]; then
    kill -INT $pm $pr 2>/dev/null
    wait $pm $pr 2>/dev/null
  fi
  mi=$(counted perf-m.txt); ri=$(counted perf-r.txt)
  awk -v m=$m -v r=$r -v n=$((passes * moves_per_pass)) -v mi="${mi:-0}" -v ri="${ri:-0}" \
    'BEGIN { printf "%.1f %.1f %.0f %.0f", m / n / 1000, r / n / 1000, mi / n, ri / n }'
}
report() {  # label mapsmith-us reference-us mapsmith-instructions reference-instructions
  awk -v l="$1" -v m="$2" -v r="$3" -v mi="$4" -v ri="$5" 'BEGIN {
    printf "%-30s CPU %6.1f us a move  %5.2f x reference (%.1f us)", l, m, m / r, r
    if (ri > 0) printf ";  %6.0f instructions a move  %5.2f x reference (%.0f)", mi, mi / ri, ri
    printf "\n" }'
}
use_perf=0
# Only where the counter works (virtual machines often have none: "<not supported>").
if command -v perf >/dev/null &&
   perf stat -x, -e instructions -o /dev/stdout true 2>/dev/null | grep -Eq '^[0-9]+,'; then use_perf=1; fi

c0=$(cpu_ns $pid); sleep 5; c1=$(cpu_ns $pid)
awk -v c=$((c1 - c0)) 'BEGIN { printf "%-34s %7.2f %% of one core\n", "Mapsmith idle, 5 s", 100 * c / 5e9 }'

# No-Click Aid: the Wall 1 tool (third toolbar button), F8, then the passes.
xdotool windowfocus --sync "$w" 2>/dev/null
xdotool mousemove --window "$w" 130 45 click 1
xdotool key F8
read -r map_us ref_us map_i ref_i < <(phase paint)
report "painting with No-Click Aid" "$map_us" "$ref_us" "$map_i" "$ref_i"

# Dragging: No-Click Aid off, the Food tool, the left button held through each pass.
xdotool windowfocus --sync "$w" 2>/dev/null
xdotool key F8
xdotool mousemove --window "$w" 25 45 click 1
read -r map_us ref_us map_i ref_i < <(phase drag)
report "dragging with a button held" "$map_us" "$ref_us" "$map_i" "$ref_i"

kill -0 $pid 2>/dev/null || { echo "Mapsmith ended during the run"; exit 1; }
kill $pid $ref; wait $pid 2>/dev/null
exit 0
INNER
echo "Mapsmith CPU use under Xvfb, $passes passes of 361 moves a phase ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
cd "$work"
bash "$here/tests/support/xvfb_session.sh" --screen 1280x1024x24 -- bash session.sh "$passes" 2>&1 | grep -v XDG_RUNTIME
