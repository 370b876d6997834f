#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build, the sanitizer build
# and a short run of each fuzz target. Exits non-zero when any test fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
"$here/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
status=0

echo "== normal build =="
"$here/scripts/build.sh" release
ctest --test-dir "$here/build/release" --output-on-failure -j "$jobs" || status=1

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) =="
"$here/scripts/build.sh" asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$here/tests/lsan.supp" \
  ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs" || status=1

echo "== fuzz targets =="
"$here/scripts/build.sh" fuzz
"$here/fuzz/run-all.sh" "$here/build/fuzz" || status=1

[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests FAILED."
exit $status
