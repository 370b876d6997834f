# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the sound test and the sound benchmarks: a private PulseAudio server with one null sink
# (gvtest; its monitor is gvtest.monitor), reachable only through $PULSE_SERVER.
#   start_private_pulse FOLDER   starts it with its home and log below FOLDER and a runtime folder
#                                of its own; on success exports XDG_RUNTIME_DIR, HOME, PULSE_SERVER
#                                and sets pulse_pid (and pulse_silence_pid, a stream of silence that
#                                keeps it running). Started again with the same FOLDER, it listens
#                                at the same address. Returns 1 with the reason in pulse_failure
#                                when it cannot start.
#   stop_private_pulse           stops it and removes its runtime folder.
start_private_pulse() {
  local folder=$1
  pulse_failure=""
  pulse_pid=""
  for tool in pulseaudio pactl parec; do
    command -v "$tool" >/dev/null 2>&1 || { pulse_failure="$tool is not installed (scripts/setup.sh installs it)"; return 1; }
  done
  # The server's socket lies in the runtime folder. Below FOLDER where its address fits (a socket's
  # holds 108 bytes, and PULSE_SERVER takes no blank); else, wherever the checkout lies, in a short
  # one of its own below /tmp. Its name is kept in FOLDER/runtime.path for a start at the same
  # address.
  mkdir -p "$folder"
  pulse_runtime=""
  [ -s "$folder/runtime.path" ] && pulse_runtime=$(cat "$folder/runtime.path")
  if [ -z "$pulse_runtime" ] || [ ! -d "$pulse_runtime" ]; then
    local below
    below=$(cd "$folder" && pwd)/runtime
    if [ ${#below} -le 80 ] && [[ "$below" =~ ^[A-Za-z0-9._/-]+$ ]]; then
      pulse_runtime=$below
      mkdir -p "$pulse_runtime"
    else
      pulse_runtime=$(mktemp -d /tmp/gv-pulse.XXXXXX) || { pulse_failure="no runtime folder can be made in /tmp"; return 1; }
    fi
    printf '%s\n' "$pulse_runtime" >"$folder/runtime.path"
  fi
  export XDG_RUNTIME_DIR="$pulse_runtime" HOME="$folder/home"
  mkdir -p "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  # -n: no system configuration, just the two modules named here. Root may run it this way too.
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
    --load="module-null-sink sink_name=gvtest rate=44100" --load="module-native-protocol-unix" \
    --log-target=stderr >"$folder/pulseaudio.log" 2>&1 &
  pulse_pid=$!
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  # Patient: a loaded machine may take seconds to start it.
  for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! pactl info >/dev/null 2>&1; then
    pulse_failure="no PulseAudio server could be started: $(tail -n 3 "$folder/pulseaudio.log" | tr '\n' ' ')"
    stop_private_pulse
    return 1
  fi
  pactl set-default-sink gvtest
  # A null sink with nothing to play stops its clock, and its monitor then records nothing at all:
  # a stream of silence keeps it running, so recordings follow the wall clock.
  pacat --raw --format=s16le --channels=1 --rate=22050 --latency-msec=20 </dev/zero >/dev/null 2>&1 &
  pulse_silence_pid=$!
}

stop_private_pulse() {
  [ -n "${pulse_pid:-}" ] || return 0
  [ -n "${pulse_silence_pid:-}" ] && kill "$pulse_silence_pid" 2>/dev/null
  pulse_silence_pid=""
  kill "$pulse_pid" 2>/dev/null
  wait "$pulse_pid" 2>/dev/null
  pulse_pid=""
  [ -n "${pulse_runtime:-}" ] && rm -rf "$pulse_runtime"
  pulse_runtime=""
}
