#!/usr/bin/env bash
# The game's command line on a machine with no display: --help and --version answer on the
# terminal, bad values are refused with a reason and a non-zero status, and no window opens.
#   command_line_test.sh GOBBLER VERSION
set -u
prog=$1
version=$2
. "$(dirname "$0")/../../support/command_line_session.sh"

run --help
[ "$status" -eq 0 ] || fail "--help: status $status ($err)"
for text in "Usage:" "--level-file <file>" "--level <n>" "--version" "never written" "gobbler/game"; do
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
--bogus|2|Unknown option 'bogus'
-platform xcb|2|Unknown option
EOF2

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
