#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mapsmith's command line, with no display at all: --help and --version answer on the terminal,
# anything but one level file is refused with a reason and status 2, and no window is ever opened.
#   command_line_test.sh MAPSMITH VERSION
set -u
prog=$1
version=$2
. "$(dirname "$0")/../support/command_line_session.sh"

for flag in --help -h; do
  run "$flag"
  [ "$status" -eq 0 ] || fail "$flag: status $status ($err)"
  # The usage line names the command, not the path it was started by (which holds a blank here).
  [ "$(head -n 1 <<<"$out")" = "Usage: Mapsmith [options] [file]" ] || fail "$flag's usage line: $(head -n 1 <<<"$out")"
  for text in "Usage:" "[file]" "--version" "--help" "level editor of Gobbler Vortex" "gobbler/game"; do
    grep -qF -- "$text" <<<"$out" || fail "$flag does not mention '$text': $out"
  done
  grep -q -- "--help-all" <<<"$out" && fail "$flag offers Qt's --help-all, which the program does not take"
done

for flag in --version -v; do
  run "$flag"
  [ "$status" -eq 0 ] || fail "$flag: status $status"
  [ "$out" = "Mapsmith $version" ] || fail "$flag printed '$out', not 'Mapsmith $version'"
done

# Unknown options, Qt's own among them, and a second level file.
for args in "--bogus" "-platform xcb" "one.gvpack two.gvpack" "--help-all"; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" -eq 2 ] || fail "'$args': status $status, not 2"
  [ -z "$out" ] || fail "'$args' printed on stdout: $out"
  grep -q "Try 'Mapsmith --help'" <<<"$err" || fail "'$args' gives no hint: $err"
done

# Started through a link by another name (as the command on the PATH is), the texts use that name.
ln -s "$prog" "$work/mapsmith"
prog="$work/mapsmith"
run --help
grep -q '^Usage: mapsmith \[options\]' <<<"$out" || fail "--help through the link: $out"
run --version
[ "$out" = "mapsmith $version" ] || fail "--version through the link: '$out'"
run --bogus
grep -qF "Try 'mapsmith --help'" <<<"$err" || fail "the hint through the link: $err"

[ "$failures" -eq 0 ] && echo "Mapsmith's command line: all cases pass"
exit "$failures"
