#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CPU time the sound adds to the real Gobbler while a game plays, under Xvfb: with no sound
# server (the reference), then with a private PulseAudio server and Sound and Music on (the quiet
# in-game loop plays throughout), with Music alone, and with both unchecked. The level is
# bench/make_bench_level's steady one, so every phase sees the same play. The server's own CPU time
# is shown beside, and below each phase the wake-ups per second of each of the game's threads
# (voluntary context switches). A last phase plays the pellets level, whose first seconds are a
# run of pellet sounds, for a few seconds.
#   bench/sound_cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build/release, 15 s per phase)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
seconds=${2:-15}
for tool in Xvfb xauth xdotool pulseaudio pactl; do
  command -v $tool >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
[ -x "$build/bin/Gobbler" ] && [ -x "$build/bench/make_bench_level" ] || { echo "build $build first" >&2; exit 1; }

folder=$(mktemp -d /tmp/gobbler-sound-cpu.XXXXXX)
. "$here/scripts/private_pulse.sh"
trap 'stop_private_pulse; rm -rf "$folder"' EXIT
cp "$build/bin/Gobbler" "$folder/"
mkdir -p "$folder/gobbler/game"
cp -r "$build/bin/gobbler/image" "$build/bin/gobbler/fonts" "$build/bin/gobbler/sound" "$folder/gobbler/"
"$build/bench/make_bench_level" "$folder/gobbler/game/level.dat"
"$build/bench/make_bench_level" "$folder/pellets.dat" pellets

cat > "$folder/measure.sh" <<'INNER'
set -u
unset QT_QPA_PLATFORM
folder=$1; seconds=$2; label=$3; switches=$4; server=${5:-}; settle=${6:-1.5}
cpu_ns() {  # CPU time of every thread of a process, in nanoseconds
  local total=0 run rest
  for f in /proc/$1/task/*/schedstat; do read -r run rest < "$f" && total=$((total + run)); done
  echo $total
}
wakes() {  # one line per thread: its id, name, voluntary context switches and CPU ns so far
  local t run rest
  for t in /proc/$1/task/*; do
    read -r run rest < "$t/schedstat"
    echo "${t##*/} $(tr ' ' _ < "$t/comm") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status") $run"
  done
}
"$folder/Gobbler" >"$folder/program.log" 2>&1 &
pid=$!
w=""
while [ -z "$w" ]; do w=$(xdotool search --onlyvisible --name '^Gobbler Vortex$' 2>/dev/null | head -n 1); done
sleep 1
xdotool windowfocus --sync "$w"
case $switches in
  off) unchecked="s m" ;;
  music) unchecked="s" ;;
  *) unchecked="" ;;
esac
for key in $unchecked; do xdotool key alt+o; sleep 0.3; xdotool key $key; sleep 0.3; done
xdotool key F2; sleep 0.5; xdotool key F3; sleep "$settle"
c0=$(cpu_ns $pid); s0=0; [ -n "$server" ] && s0=$(cpu_ns $server); t0=$(date +%s%N)
wakes $pid > "$folder/wakes0"
sleep "$seconds"
c1=$(cpu_ns $pid); s1=0; [ -n "$server" ] && s1=$(cpu_ns $server); t1=$(date +%s%N)
wakes $pid > "$folder/wakes1"
awk -v l="$label" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v srv="$server" 'BEGIN {
  printf "%-44s game %6.3f %% of one core", l, 100 * c / t
  if (srv != "") printf ", sound server %6.3f %%", 100 * s / t
  printf "\n" }'
awk -v t=$((t1 - t0)) 'NR == FNR { before[$1] = $3; cpu[$1] = $4; next }
  { n = ($3 - before[$1]) * 1e9 / t; c = 100 * ($4 - cpu[$1]) / t
    if (n >= 0.5) line = line sprintf("  %s %.0f/s (%.3f %%)", $2, n, c) }
  END { print "    wake-ups per thread (its CPU):" line }' "$folder/wakes0" "$folder/wakes1"
kill $pid
wait $pid 2>/dev/null
exit 0
INNER
echo "Gobbler CPU use while playing, $seconds s per phase ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
# run SECONDS LABEL SWITCHES [SERVER_PID [SETTLE_SECONDS]]
run() { bash "$here/tests/support/xvfb_session.sh" --screen 1280x1024x24 -- bash "$folder/measure.sh" "$folder" "$@" 2>&1 | grep -v XDG_RUNTIME; }
PULSE_SERVER=unix:/nonexistent/gobbler-bench/native run "$seconds" "no sound server (reference)" on
start_private_pulse "$folder/pulse" || { echo "$pulse_failure" >&2; exit 1; }
run "$seconds" "sound server, Sound and Music on" on "$pulse_pid"
run "$seconds" "sound server, Music alone" music "$pulse_pid"
run "$seconds" "sound server, Sound and Music off" off "$pulse_pid"
cp "$folder/pellets.dat" "$folder/gobbler/game/level.dat"
run 3 "pellet run (3 s), Sound and Music on" on "$pulse_pid" 0.2
