#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a client of a headless Wayland compositor of its own, which is ended with it:
#   weston_session.sh [--size WxH] [--] COMMAND [ARGS...]
# The compositor (weston, drawing with pixman) gets a runtime folder and a socket of its own, so any
# number of sessions can run at once; the command sees that compositor and no X server.
# Exits with the command's status; 77 (a skip, the reason on stdout) where no compositor can start.
set -u
size=1280x1024
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: weston_session.sh [--size WxH] [--] COMMAND [ARGS...]" >&2; exit 2; }
skip() { echo "SKIPPED: no Wayland compositor: $*"; exit 77; }
command -v weston >/dev/null 2>&1 || skip "weston is not installed (Debian package weston)"

# Ours alone: the compositor and its clients refuse a runtime folder that others can enter.
work=$(mktemp -d "${TMPDIR:-/tmp}/gv-weston.XXXXXX") || skip "no temporary folder"
chmod 0700 "$work"
compositor=""
cleanup() {
  if [ -n "$compositor" ]; then
    kill "$compositor" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$compositor" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$compositor" 2>/dev/null
    wait "$compositor" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

socket=gv-wayland-$$
XDG_RUNTIME_DIR=$work weston --backend=headless-backend.so --use-pixman --width="${size%x*}" \
  --height="${size#*x}" --idle-time=0 --no-config --socket="$socket" >"$work/weston.log" 2>&1 &
compositor=$!
# The socket appears when the compositor accepts clients. The limit is for a compositor that hangs,
# not for a slow one.
for _ in $(seq 1200); do
  [ -S "$work/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$work/$socket" ]; then
  skip "weston opened no socket; it said: $(tail -5 "$work/weston.log" | tr '\n' ' ')"
fi

export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# In a sanitizer build: the Wayland and EGL libraries have no frame pointers, so only a full unwind
# lets the leak suppressions see that what they keep until the end is theirs.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
unset DISPLAY
"$@" &
child=$!
trap 'kill $child 2>/dev/null; exit 143' TERM
trap 'kill $child 2>/dev/null; exit 130' INT
wait "$child"
exit $?
