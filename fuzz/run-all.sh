#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for a bounded time (and at most a bounded number of inputs),
# all side by side: each target is one process on a core of its own. Each writes its log to
# BUILD_DIR/fuzz/NAME.log; the logs of the targets that failed are shown at the end, one after
# another. Exits non-zero when any target found a fault.
set -euo pipefail
build=${1:?usage: run-all.sh BUILD_DIR}
runs=${GV_FUZZ_RUNS:-1000000}
seconds=${GV_FUZZ_SECONDS:-45}
here=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
names=()
pids=()
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  # The level texts start from the delivered ones, the replays from the tests' recorded games,
  # which no fuzzer would find alone in 45 seconds.
  seeds=()
  [ "$name" = fuzz_level_text ] || [ "$name" = fuzz_level_pack_text ] && seeds=("$here/assets/levels")
  [ "$name" = fuzz_replay_file ] && [ -d "$here/tests/replays" ] && seeds=("$here/tests/replays")
  echo "-- $name (${seconds} s, at most $runs inputs)"
  "$target" -runs="$runs" -max_total_time="$seconds" -max_len=20000 "$corpus" "${seeds[@]}" \
    >"$build/fuzz/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

status=0
failed=()
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    failed+=("${names[$i]}")
  fi
done
for name in "${failed[@]}"; do
  echo "-- $name FAILED (the end of $build/fuzz/$name.log):"
  tail -40 "$build/fuzz/$name.log"
done
[ $status -eq 0 ] && echo "-- every fuzz target ran without a finding"
exit $status
