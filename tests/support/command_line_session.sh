# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the command-line tests of both programs, after they set `prog`: no display at all, a
# count of failures, and run ARGS..., which sets out, err and status.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program is started by a path with a blank and a non-ASCII letter, as a user's folder may be:
# its program folder seen through a link of that name.
ln -s "$(dirname "$(realpath "$prog")")" "$work/a folder é"
prog="$work/a folder é/$(basename "$prog")"

run() {
  # The limit is for a program that hangs at the command line, not for a slow machine.
  out=$(timeout 300 "$prog" "$@" 2>"$work/err")
  status=$?
  err=$(cat "$work/err")
}
