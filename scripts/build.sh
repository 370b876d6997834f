#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one flavour of the project.
#   scripts/build.sh release   optimised build with the programs, tests and benchmarks (build/release)
#   scripts/build.sh asan      AddressSanitizer + UndefinedBehaviorSanitizer build of the tests (build/asan)
#   scripts/build.sh fuzz      clang + libFuzzer build of the fuzz targets (build/fuzz)
# A second argument builds only that target (e.g. `programs`: the two programs and their data).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
jobs=$(nproc 2>/dev/null || echo 2)

case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DGV_SANITIZE=ON -DGV_BUILD_BENCHMARKS=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DGV_BUILD_FUZZ=ON
                 -DGV_BUILD_PROGRAMS=OFF -DGV_BUILD_TESTS=OFF -DGV_BUILD_BENCHMARKS=OFF) ;;
  *) echo "unknown flavour: $flavour (release, asan or fuzz)" >&2; exit 2 ;;
esac

dir="$here/build/$flavour"
cmake -S "$here" -B "$dir" -G "Unix Makefiles" "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs" ${2:+--target "$2"}
