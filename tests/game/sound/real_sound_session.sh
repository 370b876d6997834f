#!/usr/bin/env bash
# The real Gobbler makes real sound: a private PulseAudio server with a null sink, the program
# under Xvfb, and the sink's monitor recorded with parec while it plays.
#   real_sound_session.sh PROGRAM WORK_FOLDER
# Cases: effects on and music off while playing (sound expected), both off while playing (silence
# expected), music alone at the title (sound expected). Exits 77 (skipped) with the reason when no
# sound server can be started here, 0 when every case heard what it should.
set -u
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }


if [ "${GV_SOUND_SESSION:-}" = "" ]; then
  for tool in xvfb-run xdotool od awk; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup.sh installs it)"
  done
  rm -rf "$work"
  mkdir -p "$work"
  . "$here/../../../scripts/private_pulse.sh"
  start_private_pulse "$work" || skip "$pulse_failure"
  trap stop_private_pulse EXIT
  status=0
  for case in effects silence music; do
    # `xvfb-run -a` sessions started at once elsewhere on the machine can pick the same display,
    # counting up from 99; looking from a display of its own choosing it seldom meets another.
    GV_SOUND_SESSION=$case xvfb-run -a -n $((1000 + RANDOM % 30000)) -s '-screen 0 1280x1024x24' \
      bash "$0" "$program" "$work" || status=1
  done
  exit $status
fi

# Inside the X server: one case.
. "$here/../qt/x_session.sh"
case=$GV_SOUND_SESSION
raw="$work/$case.raw"
"$program" >"$work/$case-program.log" 2>&1 &
pid=$!
main=$(wait_for_window '^Gobbler Vortex$') || { echo "$case: no main window"; kill $pid; exit 90; }
sleep 1
xdotool windowfocus --sync "$main"
uncheck() { xdotool key alt+o; sleep 0.3; xdotool key "$1"; sleep 0.3; }
case $case in
  effects) uncheck m ;;
  silence) uncheck m; uncheck s ;;
esac
sleep 0.5

parec --latency-msec=10 --device=gvtest.monitor --raw --format=s16le --channels=1 --rate=22050 >"$raw" 2>"$work/$case-parec.log" &
recorder=$!
if [ "$case" = music ]; then
  sleep 3
else
  # A new game (its start sound), its life started, and the Gobbler steered to and fro over pellets.
  xdotool key F2
  sleep 0.5
  xdotool key F3
  for key in Left Left Up Right Right Down Left Right; do
    xdotool key "$key"
    sleep 0.35
  done
fi
kill $recorder 2>/dev/null
wait $recorder 2>/dev/null
kill $pid 2>/dev/null
wait $pid 2>/dev/null

bytes=$(stat -c %s "$raw")
peak=$(od -An -v -td2 -w2 "$raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
echo "$case: recorded $bytes bytes, peak $peak of 32767"
[ "$bytes" -gt 22050 ] || { echo "$case: parec recorded less than half a second"; cat "$work/$case-parec.log"; exit 1; }
if [ "$case" = silence ]; then
  [ "$peak" -le 16 ] || { echo "$case: sound with both Sound and Music unchecked"; exit 1; }
else
  [ "$peak" -ge 1000 ] || { echo "$case: silence where sound should be"; cat "$work/$case-program.log"; exit 1; }
  [ "$peak" -lt 32000 ] || { echo "$case: the sound clips"; exit 1; }
fi
exit 0
