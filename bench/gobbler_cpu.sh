#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures what the real Gobbler costs in CPU time under Xvfb: at the title, with a dialog open, while
# playing at each view size, and on the pause screen; and the time from start to the first title frame.
#   bench/gobbler_cpu.sh [BUILD_DIR] [SECONDS] [DENSITY]   (defaults: build/release, 15 s per phase, 1)
# DENSITY is the device pixel ratio (QT_SCALE_FACTOR) of the game and the reference window alike;
# the X screen grows with it (1280 x 1024 logical pixels), so that every view fits.
# The program runs from a copy of the program folder with a level where play goes on steadily
# (bench/make_bench_level.cpp): first with the step delays of the delivered levels, then with very
# short ones (the Gobbler and every ghost step every few ticks: a frame to paint at every wake-up),
# then on a level where the ghost ends every life at once, to wait at the name entry and the hall
# of fame.
# CPU time is summed over all the program's threads (schedstat). The reference window
# (bench/reference_window.cpp: a window that wakes 60 times a second and repaints one square) runs
# beside the game in the same X session and is measured over the same seconds as each phase, so every
# figure is also given as a ratio to it under the same load: on a shared machine the load moves
# more from one phase to the next than the difference being measured.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
seconds=${2:-15}
density=${3:-1}
screen=$(awk -v d="$density" 'BEGIN { printf "%dx%d", 1280 * d + 0.5, 1024 * d + 0.5 }')
for tool in Xvfb xauth xdotool import; do
  command -v $tool >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
[ -x "$build/bin/Gobbler" ] && [ -x "$build/bench/make_bench_level" ] && [ -x "$build/bench/reference_window" ] || { echo "build $build first" >&2; exit 1; }

folder=$(mktemp -d /tmp/gobbler-cpu.XXXXXX)
trap 'rm -rf "$folder"' EXIT
cp "$build/bin/Gobbler" "$build/bench/reference_window" "$folder/"
mkdir -p "$folder/gobbler/game"
cp -r "$build/bin/gobbler/image" "$build/bin/gobbler/fonts" "$folder/gobbler/"

cat > "$folder/measure.sh" <<'INNER'
set -u
unset QT_QPA_PLATFORM  # the program must use the X server even when the caller runs offscreen
folder=$1; seconds=$2; phases=$3; density=$4
export QT_SCALE_FACTOR=$density
cpu_ns() {  # CPU time of every thread of the program, in nanoseconds
  local total=0 run rest pid=${1:-$pid}
  for f in /proc/$pid/task/*/schedstat; do read -r run rest < "$f" && total=$((total + run)); done
  echo $total
}
now_ns() { date +%s%N; }
measure() {  # the game and the reference window over the same seconds
  local label=$1 c0 r0 t0 c1 r1 t1
  c0=$(cpu_ns); r0=$(cpu_ns $ref); t0=$(now_ns)
  sleep "$seconds"
  c1=$(cpu_ns); r1=$(cpu_ns $ref); t1=$(now_ns)
  awk -v l="$label" -v c=$((c1 - c0)) -v r=$((r1 - r0)) -v t=$((t1 - t0)) \
    'BEGIN { p = 100 * c / t; q = 100 * r / t
             printf "%-40s %6.2f %% of one core  %5.2f x reference (%.2f %%)\n", l, p, p / q, q }'
}
# The reference window: the same X server, the same X transport as the game, beside it all along.
QT_XCB_NO_MITSHM=1 "$folder/reference_window" >/dev/null 2>&1 &
ref=$!
until xdotool search --onlyvisible --name '^Reference Window$' >/dev/null 2>&1; do sleep 0.1; done
crop=$(awk -v d="$density" 'BEGIN { printf "%dx%d+%d+%d", 200 * d, 200 * d, 109 * d, 130 * d }')
arena_lit() {  # whether the middle of the arena shows a picture (it is black before the title)
  local mean
  mean=$(import -window "$w" -crop "$crop" -format '%[fx:mean]' info: 2>/dev/null) || return 1
  awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }'
}

start=$(now_ns)
"$folder/Gobbler" >"$folder/program.log" 2>&1 &
pid=$!
w=""
while [ -z "$w" ]; do w=$(xdotool search --onlyvisible --name '^Gobbler Vortex$' 2>/dev/null | head -n 1); done
until arena_lit; do :; done
title_ns=$(( $(now_ns) - start ))
xdotool windowfocus --sync "$w"
sleep 1

if [ "$phases" = all ]; then
  awk -v t=$title_ns 'BEGIN { printf "%-40s %6.3f s (polled)\n", "start to the first title frame", t / 1e9 }'
  measure "title screen"
  xdotool key alt+o; sleep 0.3; xdotool key g; sleep 1
  measure "title, configuration dialog open"
  xdotool key Escape; sleep 0.5
  xdotool windowfocus --sync "$w"
  xdotool key F2; sleep 0.5; xdotool key F3; sleep 1
  measure "playing, normal view (418)"
  xdotool key F6; sleep 1
  measure "playing, 150 % (627)"
  xdotool key F7; sleep 1
  measure "playing, 200 % (836)"
  xdotool key F5; sleep 0.5; xdotool key F3; sleep 1
  measure "pause screen, normal view"
  xdotool key F7; sleep 1
  measure "pause screen, 200 %"
elif [ "$phases" = fast ]; then
  xdotool key F2; sleep 0.5; xdotool key F3; sleep 1
  measure "playing fast, normal view (418)"
  xdotool key F7; sleep 1
  measure "playing fast, 200 % (836)"
else
  # Every life ends at once; F3 starts the next until the name entry opens.
  xdotool key F2; sleep 0.5
  for _ in $(seq 12); do
    xdotool key F3; sleep 1
    xdotool search --onlyvisible --name '^Congratulations!$' >/dev/null 2>&1 && break
  done
  measure "name entry open"
  xdotool type "Bench"; xdotool key Return; sleep 1
  measure "hall of fame"
fi
kill $pid $ref
wait $pid 2>/dev/null
exit 0
INNER
echo "Gobbler CPU use under Xvfb, $seconds s per phase, density $density on a $screen screen ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
run() { bash "$here/tests/support/xvfb_session.sh" --screen "${screen}x24" -- bash "$folder/measure.sh" "$folder" "$seconds" "$1" "$density" 2>&1 | grep -v XDG_RUNTIME; }
"$build/bench/make_bench_level" "$folder/gobbler/game/level.dat"
run all
"$build/bench/make_bench_level" "$folder/gobbler/game/level.dat" 8 10
run fast
"$build/bench/make_bench_level" "$folder/gobbler/game/level.dat" corridor
run game-over
