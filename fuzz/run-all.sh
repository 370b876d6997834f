#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time (and at most a bounded number of inputs).
set -euo pipefail
build=${1:?usage: run-all.sh BUILD_DIR}
runs=${GV_FUZZ_RUNS:-1000000}
seconds=${GV_FUZZ_SECONDS:-45}
status=0
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  # The level texts start from the delivered ones, the replays from the tests' recorded games,
  # which no fuzzer would find alone in 45 seconds.
  source_dir=$(cd "$(dirname "$0")/.." && pwd)
  seeds=()
  [ "$name" = fuzz_level_text ] || [ "$name" = fuzz_level_pack_text ] && seeds=("$source_dir/assets/levels")
  [ "$name" = fuzz_replay_file ] && [ -d "$source_dir/tests/replays" ] && seeds=("$source_dir/tests/replays")
  echo "-- $name (${seconds} s, at most $runs inputs)"
  "$target" -runs="$runs" -max_total_time="$seconds" -max_len=20000 "$corpus" "${seeds[@]}" >"$build/fuzz/$name.log" 2>&1 || { status=1; tail -40 "$build/fuzz/$name.log"; }
done
exit $status
