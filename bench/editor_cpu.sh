#!/usr/bin/env bash
# CPU used by the real Mapsmith under Xvfb: idle, while painting with No-Click Aid, and while
# dragging across the surface with a button held.
#
#   bench/editor_cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build/release, 15)
#
# Reads utime + stime of the process from /proc/<pid>/stat over each phase and prints them as a
# share of one core. A busy loop is measured in the same run as the reference: it is what a
# program that redraws as fast as it can would use, and it shows how much of a core this machine
# gave at the time. Needs xvfb-run and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
seconds=${2:-15}
[ -x "$build/bin/Mapsmith" ] || { echo "no $build/bin/Mapsmith; build it first (scripts/build.sh release)" >&2; exit 2; }
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool" >&2; exit 2; }

# A copy of the program folder, so that nothing touches the build's levels.
work=$(mktemp -d /tmp/editor_cpu.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build/bin/." "$work/"

cat > "$work/session.sh" <<'INNER'
set -u
seconds=$1
unset QT_QPA_PLATFORM
tck=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() {  # ticks seconds -> percent of one core
  awk -v t="$1" -v s="$2" -v hz="$tck" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

# Reference: a busy loop, 3 seconds.
( while :; do :; done ) & spin=$!
sleep 0.2; a=$(ticks $spin); sleep 3; b=$(ticks $spin); kill $spin
echo "reference busy loop:            $(share $((b - a)) 3) % of one core"

./Mapsmith >mapsmith.log 2>&1 & pid=$!
w=""
for _ in $(seq 100); do
  w=$(xdotool search --onlyvisible --name '^Gobbler Vortex Mapsmith$' 2>/dev/null | head -n 1)
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] || { echo "Mapsmith did not start"; cat mapsmith.log; kill $pid; exit 1; }
sleep 2  # let start-up settle

xdotool mousemove --window "$w" 300 300
a=$(ticks $pid); sleep "$seconds"; b=$(ticks $pid)
echo "Mapsmith idle, ${seconds} s:             $(share $((b - a)) "$seconds") % of one core"

# Wall 1 tool (third toolbar button), No-Click Aid on, then sweep the surface row by row.
xdotool windowfocus --sync "$w" 2>/dev/null
xdotool mousemove --window "$w" 130 45 click 1
xdotool key F8
moves=0
a=$(ticks $pid); start=$(date +%s.%N); end=$(awk -v s="$start" -v d="$seconds" 'BEGIN { printf "%.3f", s + d }')
while kill -0 $pid 2>/dev/null && awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN { exit !(n < e) }'; do
  for x in $(seq 140 11 540); do
    xdotool mousemove --window "$w" "$x" $((100 + (moves / 37) % 400))
    moves=$((moves + 1))
  done
done
b=$(ticks $pid); stop=$(date +%s.%N)
took=$(awk -v a="$start" -v b="$stop" 'BEGIN { printf "%.2f", b - a }')
echo "Mapsmith painting, ${took} s:      $(share $((b - a)) "$took") % of one core ($moves moves, $(awk -v m=$moves -v t=$took 'BEGIN { printf "%.0f", m / t }') per second)"

# Dragging: No-Click Aid off, the Food tool, the button held, the pointer jumping from one side of
# the surface to the other, so that every move paints the whole line of cells it crosses.
xdotool key F8
xdotool mousemove --window "$w" 25 45 click 1
xdotool mousemove --window "$w" 140 100 mousedown 1
moves=0
a=$(ticks $pid); start=$(date +%s.%N); end=$(awk -v s="$start" -v d="$seconds" 'BEGIN { printf "%.3f", s + d }')
while kill -0 $pid 2>/dev/null && awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN { exit !(n < e) }'; do
  for _ in $(seq 20); do
    xdotool mousemove --window "$w" $((140 + 400 * (moves % 2))) $((100 + (moves * 7) % 400))
    moves=$((moves + 1))
  done
done
b=$(ticks $pid); stop=$(date +%s.%N)
xdotool mouseup 1
took=$(awk -v a="$start" -v b="$stop" 'BEGIN { printf "%.2f", b - a }')
echo "Mapsmith dragging, ${took} s:      $(share $((b - a)) "$took") % of one core ($moves moves across the surface, $(awk -v m=$moves -v t=$took 'BEGIN { printf "%.0f", m / t }') per second)"
kill -0 $pid 2>/dev/null || { echo "Mapsmith ended during the run"; exit 1; }
kill $pid; wait $pid 2>/dev/null
exit 0
INNER
cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$seconds" 2>&1 | grep -v XDG_RUNTIME
