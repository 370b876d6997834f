#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test: the normal build, the sanitizer build
# and a short run of each fuzz target. Exits non-zero when any build or test fails.
# The parts overlap to save time: the fuzz and sanitizer builds run (at a lower priority) while the
# normal build and its tests do, and the fuzz targets while the sanitizer tests do. What runs in the
# background writes to build/logs/; its result is printed when its turn comes, with the end of its
# log when it failed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
"$here/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
logs="$here/build/logs"
mkdir -p "$logs"
status=0
background=()
trap 'for pid in "${background[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

# Prints the end of a log that tells why a part failed.
show_failure() {
  echo "$1 FAILED; the end of $2:"
  tail -60 "$2"
}

# The fuzz build, then the sanitizer build, one after the other beside the normal build.
rm -f "$logs/fuzz-build.done" "$logs/asan-build.done"
(
  nice -n 10 "$here/scripts/build.sh" fuzz >"$logs/fuzz-build.log" 2>&1 && echo ok >"$logs/fuzz-build.done"
  nice -n 10 "$here/scripts/build.sh" asan >"$logs/asan-build.log" 2>&1 && echo ok >"$logs/asan-build.done"
  true
) &
builds=$!
background+=("$builds")

echo "== normal build =="
if "$here/scripts/build.sh" release; then
  echo "== normal tests (the fuzz and sanitizer builds go on beside them: $logs) =="
  ctest --test-dir "$here/build/release" --output-on-failure -j "$jobs" || status=1
else
  echo "the normal build FAILED"
  status=1
fi

echo "== fuzz and sanitizer builds =="
wait "$builds" || true
fuzz=""
if [ -f "$logs/fuzz-build.done" ]; then
  echo "fuzz build: done ($logs/fuzz-build.log)"
  "$here/fuzz/run-all.sh" "$here/build/fuzz" >"$logs/fuzz.log" 2>&1 &
  fuzz=$!
  background+=("$fuzz")
else
  show_failure "the fuzz build" "$logs/fuzz-build.log"
  status=1
fi

if [ -f "$logs/asan-build.done" ]; then
  echo "sanitizer build: done ($logs/asan-build.log)"
  echo "== sanitizer tests (AddressSanitizer + UndefinedBehaviorSanitizer; the fuzz targets run beside them) =="
  # The sanitizers split their options at blanks and colons: the path is quoted for a checkout anywhere.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=\"$here/tests/lsan.supp\"" \
    ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs" || status=1
else
  show_failure "the sanitizer build" "$logs/asan-build.log"
  status=1
fi

if [ -n "$fuzz" ]; then
  echo "== fuzz targets =="
  fuzz_status=0
  wait "$fuzz" || fuzz_status=1
  cat "$logs/fuzz.log"
  [ $fuzz_status -eq 0 ] || status=1
fi

[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests FAILED."
exit $status
