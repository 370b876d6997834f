#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the PulseSoundOutput tests against a private PulseAudio server with a null sink, the
# session's own (its runtime folder and home below WORK_FOLDER); exits 77 (skipped) with the
# reason when no server can be started here.
#   pulse_session.sh TEST_PROGRAM WORK_FOLDER
#   pulse_session.sh --restart WORK_FOLDER     (from the tests) starts the killed server again
# The server's process ids are kept in WORK_FOLDER/server.pids (the server first), for the tests
# that kill it and for the end of the session.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/private_pulse.sh"

if [ "$1" = --restart ]; then
  work=$2
  start_private_pulse "$work" || { echo "$pulse_failure" >&2; exit 1; }
  echo "$pulse_pid $pulse_silence_pid" >"$work/server.pids"
  exit 0
fi

program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
start_private_pulse "$work" || { echo "SKIPPED: $pulse_failure"; exit 77; }
echo "$pulse_pid $pulse_silence_pid" >"$work/server.pids"
stop_servers() {
  # Whichever server runs now (the tests may have started it again); only processes that are
  # still what was started, since a process id may have been given to another by now.
  local pid
  for pid in $(cat "$work/server.pids" 2>/dev/null); do
    case "$(cat /proc/$pid/comm 2>/dev/null)" in
      pulseaudio|pacat) kill "$pid" 2>/dev/null ;;
    esac
  done
  rm -rf "$pulse_runtime"
}
trap stop_servers EXIT
first_pid=$pulse_pid
GV_TEST_PULSE_MONITOR=gvtest.monitor GV_TEST_PULSE_SESSION="$here/pulse_session.sh" GV_TEST_PULSE_WORK="$work" \
  "$program"
status=$?
if [ $status -ne 0 ]; then
  # What became of the server, for a failure that its end explains.
  if kill -0 "$first_pid" 2>/dev/null; then
    echo "the first sound server still runs"
  else
    wait "$first_pid" 2>/dev/null
    echo "the first sound server ended with status $? (137: killed by a test)"
  fi
  [ -S "$pulse_runtime/pulse/native" ] || echo "no server socket at $pulse_runtime/pulse/native"
  tail -n 5 "$work/pulseaudio.log"
fi
exit $status
