#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the test replays of tests/replays afresh from the delivered levels, with the result each
# must reach. Run it after the levels or the rules changed (and bump kRulesVersion for the rules).
#   tools/replaycorpus/record-corpus.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$here/scripts/build.sh" release replaycorpus
  build=$here/build/release
fi
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" --target replaycorpus levels
"$build/tools/replaycorpus/replaycorpus" "$build/assets/levels/level.dat" "$here/tests/replays"
