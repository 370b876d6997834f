#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The delay from a sound cue to its first sample at the sink, measured at a private PulseAudio
# server's null sink: the game's effect playback against an open audio stream (the reference).
#   bench/sound_latency.sh [BUILD_DIR] [CUES]      (defaults: build/release, 20 cues)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
cues=${2:-20}
if [ ! -x "$build/bench/sound_latency_bench" ]; then
  # The build leaves it out, with a message, where Qt Multimedia is missing.
  if [ -x "$build/bench/game_frame_bench" ]; then
    echo "sound_latency_bench needs Qt Multimedia (qt6-multimedia-dev): install it and build $build again" >&2
  else
    echo "build $build first" >&2
  fi
  exit 1
fi
work=$(mktemp -d /tmp/gobbler-sound-latency.XXXXXX)
. "$here/scripts/private_pulse.sh"
trap 'stop_private_pulse; rm -rf "$work"' EXIT
start_private_pulse "$work" || { echo "$pulse_failure" >&2; exit 1; }
# Qt lists no monitor sources: the sink's monitor, remapped, is an ordinary source it can record.
pactl load-module module-remap-source master=gvtest.monitor source_name=gvcapture >/dev/null
echo "($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/sound_latency_bench" "$build/bin/gobbler/sound" "$cues"
