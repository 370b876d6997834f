#!/usr/bin/env bash
# The CPU time the sound adds to the real Gobbler while a game plays, under Xvfb: with no sound
# server (the reference), then with a private PulseAudio server and Sound and Music on (the quiet
# in-game loop plays throughout), then with both unchecked. The level is bench/make_bench_level's
# steady one, so every phase sees the same play. The server's own CPU time is shown beside.
#   bench/sound_cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build/release, 15 s per phase)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
seconds=${2:-15}
for tool in xvfb-run xdotool pulseaudio pactl; do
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

cat > "$folder/measure.sh" <<'INNER'
set -u
unset QT_QPA_PLATFORM
folder=$1; seconds=$2; label=$3; switches=$4; server=${5:-}
cpu_ns() {  # CPU time of every thread of a process, in nanoseconds
  local total=0 run rest
  for f in /proc/$1/task/*/schedstat; do read -r run rest < "$f" && total=$((total + run)); done
  echo $total
}
"$folder/Gobbler" >"$folder/program.log" 2>&1 &
pid=$!
w=""
while [ -z "$w" ]; do w=$(xdotool search --onlyvisible --name '^Gobbler Vortex$' 2>/dev/null | head -n 1); done
sleep 1
xdotool windowfocus --sync "$w"
if [ "$switches" = off ]; then
  for key in s m; do xdotool key alt+o; sleep 0.3; xdotool key $key; sleep 0.3; done
fi
xdotool key F2; sleep 0.5; xdotool key F3; sleep 1.5
c0=$(cpu_ns $pid); s0=0; [ -n "$server" ] && s0=$(cpu_ns $server); t0=$(date +%s%N)
sleep "$seconds"
c1=$(cpu_ns $pid); s1=0; [ -n "$server" ] && s1=$(cpu_ns $server); t1=$(date +%s%N)
awk -v l="$label" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v srv="$server" 'BEGIN {
  printf "%-44s game %6.3f %% of one core", l, 100 * c / t
  if (srv != "") printf ", sound server %6.3f %%", 100 * s / t
  printf "\n" }'
kill $pid
wait $pid 2>/dev/null
exit 0
INNER
echo "Gobbler CPU use while playing, $seconds s per phase ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" bash "$folder/measure.sh" "$folder" "$seconds" "$@" 2>&1 | grep -v XDG_RUNTIME; }
PULSE_SERVER=unix:/nonexistent/gobbler-bench/native run "no sound server (reference)" on
start_private_pulse "$folder/pulse" || { echo "$pulse_failure" >&2; exit 1; }
run "sound server, Sound and Music on" on "$pulse_pid"
run "sound server, Sound and Music off" off "$pulse_pid"
