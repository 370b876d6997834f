#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real Gobbler makes real sound: a private PulseAudio server with a null sink, the program
# in an X server of its own (tests/support/xvfb_session.sh), and the sink's monitor recorded with parec while it plays.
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
  for tool in Xvfb xauth xdotool import compare od awk; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup.sh installs it)"
  done
  rm -rf "$work"
  mkdir -p "$work"
  . "$here/../../../scripts/private_pulse.sh"
  start_private_pulse "$work" || skip "$pulse_failure"
  trap stop_private_pulse EXIT
  status=0
  for case in effects silence music; do
    # An X server of its own per case, on a display no other session uses.
    GV_SOUND_SESSION=$case bash "$here/../../support/xvfb_session.sh" --screen 1280x1024x24 -- \
      bash "$0" "$program" "$work"
    case_status=$?
    [ $case_status -eq 97 ] && skip "no X server could be started"
    [ $case_status -eq 0 ] || status=1
  done
  exit $status
fi

# Inside the X server: one case. Every step waits for what the one before brings about; the
# recording is judged by what it holds (a cue heard, or none), never by when it came.
. "$here/../qt/x_session.sh"
case=$GV_SOUND_SESSION
raw="$work/$case.raw"
recorder=""
fail() { echo "$case: $1"; kill $pid 2>/dev/null; [ -n "$recorder" ] && kill $recorder 2>/dev/null; exit 1; }
"$program" >"$work/$case-program.log" 2>&1 &
pid=$!
main=$(wait_for_window '^Gobbler Vortex$') || { echo "$case: no main window"; kill $pid; exit 90; }
xdotool windowfocus --sync "$main"
uncheck() { xdotool key alt+o "$1"; }
case $case in
  effects) uncheck m ;;
  silence) uncheck m; uncheck s ;;
esac
# Game Configuration shown and closed again: the program has taken the menu keys before it.
xdotool key alt+o g
config=$(wait_for_window '^Game Configuration$') || fail "no Game Configuration"
xdotool windowfocus --sync "$config"
xdotool key alt+o
wait_for_no_window '^Game Configuration$' || fail "Alt+O did not close Game Configuration"
xdotool windowfocus --sync "$main"

# 22050 samples of two bytes a second.
recorded() { stat -c %s "$raw" 2>/dev/null || echo 0; }
# The loudest sample from byte $1 on.
peak_from() { od -An -v -td2 -w2 -j "$1" "$raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
# The last quarter of a second recorded is quiet: what the program played before is over.
quiet_now() {
  local n
  n=$(recorded)
  [ "$n" -ge 11026 ] && [ "$(peak_from $(((n - 11026) / 2 * 2)))" -le 16 ]
}
heard_from() { [ "$(peak_from "$1")" -ge 1000 ]; }
# At least $2 bytes recorded since byte $1.
recorded_since() { [ $(($(recorded) - $1)) -ge "$2" ]; }

parec --latency-msec=10 --device=gvtest.monitor --raw --format=s16le --channels=1 --rate=22050 >"$raw" 2>"$work/$case-parec.log" &
recorder=$!
from=0
if [ "$case" = music ]; then
  # The title's music is heard.
  wait_until heard_from 0 || fail "silence where the title's music should be"
  wait_until recorded_since 0 22051 || fail "parec recorded less than half a second"
else
  # Judged from a quiet moment on, so that nothing played before the keys counts.
  wait_until quiet_now || fail "the sink never fell quiet before the game"
  from=$(recorded)
  # A new game (its start sound), its life started, and the Gobbler steered to and fro over pellets.
  xdotool key F2
  wait_until moving "$main" "$work/$case-motion" || fail "the game did not start"
  xdotool key F3 Left Left Up Right Right Down Left Right
  if [ "$case" = effects ]; then
    wait_until heard_from "$from" || fail "silence where the game's sound should be"
  fi
  # Half a second of the game recorded after the keys: the start sound would have come in it.
  since=$(recorded)
  wait_until recorded_since "$since" 11026 || fail "parec stopped recording"
fi
kill $recorder 2>/dev/null
wait $recorder 2>/dev/null
recorder=""
kill $pid 2>/dev/null
wait $pid 2>/dev/null

bytes=$(stat -c %s "$raw")
peak=$(peak_from "$from")
echo "$case: recorded $bytes bytes, peak $peak of 32767 from byte $from"
[ "$bytes" -gt 22050 ] || { echo "$case: parec recorded less than half a second"; cat "$work/$case-parec.log"; exit 1; }
if [ "$case" = silence ]; then
  [ "$peak" -le 16 ] || { echo "$case: sound with both Sound and Music unchecked"; exit 1; }
else
  [ "$peak" -ge 1000 ] || { echo "$case: silence where sound should be"; cat "$work/$case-program.log"; exit 1; }
  [ "$peak" -lt 32000 ] || { echo "$case: the sound clips"; exit 1; }
fi
exit 0
