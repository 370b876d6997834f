#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's command line on a machine with no display: --help and --version answer on the
# terminal, bad values are refused with a reason and a non-zero status, and no window opens;
# --verify-replay plays a test replay on the delivered levels without a display.
#   command_line_test.sh GOBBLER VERSION [LEVEL_DAT REPLAY_FOLDER]
set -u
prog=$1
version=$2
levels=${3:-}
replays=${4:-}
. "$(dirname "$0")/../../support/command_line_session.sh"

run --help
[ "$status" -eq 0 ] || fail "--help: status $status ($err)"
# The usage line names the command, not the path it was started by (which holds a blank here).
[ "$(head -n 1 <<<"$out")" = "Usage: Gobbler [options] [file]" ] || fail "--help's usage line: $(head -n 1 <<<"$out")"
for text in "Usage:" "[file]" "--level-file <file>" "--level <n>" "--replay <file>" "--verify-replay <file>" "--version" \
            "never written" "gobbler/game"; do
  grep -qF -- "$text" <<<"$out" || fail "--help does not mention '$text'"
done

run --version
[ "$status" -eq 0 ] && [ "$out" = "Gobbler $version" ] || fail "--version: status $status, '$out'"

printf 'not a level file' >"$work/short.dat"
# The delivered levels (their header counts 14) cut short after 2 records.
head -c $((461 * 3)) "$(dirname "$prog")/gobbler/game/level.dat" >"$work/cut.dat"
head -c 922 /dev/zero >"$work/zeros.dat"
# ARGS|STATUS|part of the message
while IFS='|' read -r args want reason; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" -eq "$want" ] || fail "'$args': status $status, not $want ($err)"
  [ -z "$out" ] || fail "'$args' printed on stdout: $out"
  grep -qF -- "$reason" <<<"$err" || fail "'$args': '$err' does not say '$reason'"
  grep -qF "Try 'Gobbler --help'" <<<"$err" || fail "'$args' gives no hint"
done <<EOF2
--level nine|2|not 'nine'
--level 0|2|from 1 to 32767
--level-file $work/missing.dat|1|does not exist
--level-file $work/short.dat|1|is too short
--level-file $work/zeros.dat|1|not a Gobbler Vortex level file
--level-file $work/cut.dat --level 5|1|the file holds only 2
--level-file $work/cut.dat --level 1|1|the file holds only 2
$work/zeros.dat|1|not a Gobbler Vortex level file
$work/missing.dat|1|does not exist
$work/zeros.dat $work/short.dat|2|unexpected argument
$work/zeros.dat --level-file $work/zeros.dat|2|not both
$work/cut.dat|1|the file holds only 2
--bogus|2|Unknown option 'bogus'
-platform xcb|2|Unknown option
--replay $work/a.gvr --verify-replay $work/a.gvr|2|exclude each other
EOF2

if [ -n "$levels" ]; then
  # The shortest test replay, as the test corpus expects it.
  name=$(ls -S "$replays"/*.gvr | tail -n 1)
  want=$(grep -F "$(basename "$name") " "$replays/expected.txt" | cut -d' ' -f2-)
  run --level-file "$levels" --verify-replay "$name"
  [ "$status" -eq 0 ] && [ "$out" = "$want" ] && [ -z "$err" ] || fail "--verify-replay $name: status $status, '$out' (want '$want'), '$err'"
  head -c 100 "$name" >"$work/cut.gvr"
  run --level-file "$levels" --verify-replay "$work/cut.gvr"
  [ "$status" -eq 1 ] && [ -z "$out" ] || fail "a replay cut short: status $status, '$out'"
  grep -qF "cut.gvr is damaged" <<<"$err" || fail "a replay cut short: '$err'"
  run --level-file "$levels" --verify-replay "$work/none.gvr"
  [ "$status" -eq 1 ] && grep -qF "does not exist" <<<"$err" || fail "a missing replay: status $status, '$err'"
fi

# Started through a link by another name (as the command on the PATH is), the texts use that name.
ln -s "$prog" "$work/gobbler-vortex"
prog="$work/gobbler-vortex"
run --help
grep -q '^Usage: gobbler-vortex \[options\]' <<<"$out" || fail "--help through the link: $out"
run --version
[ "$out" = "gobbler-vortex $version" ] || fail "--version through the link: '$out'"
run --bogus
grep -qF "Try 'gobbler-vortex --help'" <<<"$err" || fail "the hint through the link: $err"

[ "$failures" -eq 0 ] && echo "Gobbler's command line: all cases pass"
exit "$failures"
