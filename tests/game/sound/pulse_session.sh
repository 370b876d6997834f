#!/usr/bin/env bash
# Runs the PulseSoundOutput tests against a private PulseAudio server with a null sink; exits 77
# (skipped) with the reason when no server can be started here.
#   pulse_session.sh TEST_PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
. "$here/../../../scripts/private_pulse.sh"
start_private_pulse "$work" || { echo "SKIPPED: $pulse_failure"; exit 77; }
trap stop_private_pulse EXIT
GV_TEST_PULSE_MONITOR=gvtest.monitor GV_TEST_PULSE_PID=$pulse_pid "$program"
