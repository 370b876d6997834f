#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text file of the source tree names its licence in one of its first lines, so that a file
# copied out of the project still says under what terms. The licence texts themselves, the Debian
# copyright and changelog (whose formats say it otherwise) and binary files (recorded replays) are
# left out.
#   licence_headers_test.sh SOURCE_DIR
set -u
source=$1
cd "$source" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z; }
else
  # An unpacked source tarball: everything but the build trees.
  list() { find . -path ./build -prune -o -path ./.git -prune -o -type f -printf '%P\0'; }
fi
failures=0
checked=0
while IFS= read -r -d '' file; do
  case "$file" in
    LICENSE|packaging/copyright|packaging/changelog) continue ;;
  esac
  [ -f "$file" ] || continue
  # Binary files (no header possible) are those grep takes for binary.
  grep -Iq . "$file" || continue
  checked=$((checked + 1))
  licence=GPL-3.0-or-later
  # Software centres ask for their metadata under a permissive licence; the file's header says the same.
  case "$file" in *.metainfo.xml) licence=CC0-1.0 ;; esac
  head -n 3 "$file" | grep -qF "SPDX-License-Identifier: $licence" || {
    echo "FAIL: $file names no licence in its first lines"
    failures=$((failures + 1))
  }
done < <(list)
[ "$checked" -gt 0 ] || { echo "FAIL: no file found below $source"; exit 1; }
[ "$failures" -eq 0 ] && echo "licence headers: all $checked text files name theirs"
[ "$failures" -eq 0 ]
