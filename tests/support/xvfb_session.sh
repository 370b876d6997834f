#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in an X server of its own, which is ended with it:
#   xvfb_session.sh [--screen WxHxD] [--] COMMAND [ARGS...]
# The server picks a free display itself and tells it on a pipe (Xvfb -displayfd), so any number of
# sessions can start at once without choosing the same display (which `xvfb-run -a` can, hence the
# lock the tests needed before). Only clients holding the session's own cookie may connect.
# Exits with the command's status; 97 when no X server could be started (the reason on stderr).
set -u
screen=1280x1024x24
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: xvfb_session.sh [--screen WxHxD] [--] COMMAND [ARGS...]" >&2; exit 2; }
for tool in Xvfb xauth od; do
  command -v "$tool" >/dev/null 2>&1 || { echo "xvfb_session.sh: needs $tool" >&2; exit 97; }
done

# Our own folder below the system's temporary one, whatever folder the caller is in.
work=$(mktemp -d "${TMPDIR:-/tmp}/gv-xvfb.XXXXXX") || exit 97
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    # The server leaves its lock file and socket behind when it does not end in time.
    for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server accepts every cookie of its file, whatever display the entry names; the client's
# entry is written once the display is known.
xauth -q -f "$work/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null || { echo "xvfb_session.sh: xauth failed" >&2; exit 97; }
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$work/server" 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
server=$!
# The number arrives when the server accepts connections; end of file when it failed. The limit is
# for a server that hangs, not for a slow one.
display=""
read -r -t 120 display <"$work/display"
if [ -z "$display" ]; then
  echo "xvfb_session.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 97
fi
xauth -q -f "$work/client" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null || { echo "xvfb_session.sh: xauth failed" >&2; exit 97; }

export DISPLAY=":$display" XAUTHORITY="$work/client"
# The tests around may run on the offscreen platform; a session wants the X server.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$@" &
child=$!
# A signal to the session reaches the command too.
trap 'kill $child 2>/dev/null; exit 143' TERM
trap 'kill $child 2>/dev/null; exit 130' INT
wait "$child"
status=$?
exit $status
