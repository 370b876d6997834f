#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs this build into a scratch prefix whose name needs quoting in a command line, and checks
# what the desktop sees: both menu entries and the metainfo pass Debian's validators, every entry
# starts an installed executable, every icon exists at every size as a PNG of that size with
# transparent corners, and the commands (which the entries start) lead to the programs.
#   desktop_entries_test.sh BUILD_DIR SCRATCH EXEC_DIR_BELOW_PREFIX GAMES_DIR_BELOW_PREFIX GAME_ID EDITOR_ID
set -u
build=$1
scratch=$2
below=$3
games=$4
game_id=$5
editor_id=$6
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)"; exit 1; }
done

prefix="$scratch/prefix with \$pace & 'quotes'"
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }

apps="$prefix/share/applications"
for pair in "$game_id:gobbler-vortex" "$editor_id:mapsmith"; do
  id=${pair%%:*}
  command=${pair##*:}
  entry="$apps/$id.desktop"
  [ -f "$entry" ] || { fail "$entry is not installed"; continue; }
  desktop-file-validate "$entry" || fail "$entry does not validate"
  grep -qx "Icon=$id" "$entry" || fail "$entry does not name the icon $id"
  # Exec holds the quoted path; TryExec the plain one. Both name the command on the PATH.
  try_exec=$(sed -n 's/^TryExec=//p' "$entry")
  [ "$try_exec" = "$prefix/$games/$command" ] || fail "$entry: TryExec=$try_exec, not the installed $command"
  [ -x "$try_exec" ] || fail "$entry: $try_exec is not an executable"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  # Undo the file format's backslash doubling, then let the shell read the command line.
  exec_line=${exec_line//\\\\/\\}
  # After the command, the file the desktop hands over (a level pack, see mime_type_test.sh).
  case "$exec_line" in
    *" %f") exec_line=${exec_line% %f} ;;
    *) fail "$entry: Exec takes no file (%f): $exec_line" ;;
  esac
  eval "set -- $exec_line"
  [ "$#" -eq 1 ] && [ "$1" = "$prefix/$games/$command" ] || fail "$entry: Exec does not read back as the path: $exec_line"

  for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || { fail "no $size px icon for $id"; continue; }
    geometry=$(identify -format '%m %w %h' "$icon")
    [ "$geometry" = "PNG $size $size" ] || fail "$icon is '$geometry', not a $size px PNG"
    corner=$(identify -format '%[fx:int(255*p{0,0}.a)]' "$icon")
    [ "$corner" = 0 ] || fail "$icon: the corner is not transparent"
  done
done

metainfo="$prefix/share/metainfo/$game_id.metainfo.xml"
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "$metainfo does not validate"
  grep -q "<launchable type=\"desktop-id\">$game_id.desktop</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $game_id.desktop"
else
  fail "$metainfo is not installed"
fi

for pair in "gobbler-vortex:Gobbler" "mapsmith:Mapsmith"; do
  link="$prefix/$games/${pair%%:*}"
  [ -L "$link" ] || { fail "$link is not a link"; continue; }
  [ "$(readlink -f "$link")" = "$(readlink -f "$prefix/$below/${pair##*:}")" ] || fail "$link leads elsewhere"
  case "$(readlink "$link")" in /*) fail "$link is absolute: $(readlink "$link")" ;; esac
done
# Through the link the programs find the marker beside the real executable: installed, they name
# the user's data folder (in a home of the test's own), never a folder of the install.
home="$scratch/home"
mkdir -p "$home"
for command in gobbler-vortex mapsmith; do
  out=$(env -u XDG_DATA_HOME HOME="$home" "$prefix/$games/$command" --help 2>&1) || fail "$command --help through the link failed: $out"
  grep -qF "$home/.local/share/gobbler-vortex/game" <<<"$out" || fail "through the link, $command does not name the user's folder: $out"
  grep -q "^Usage: $command " <<<"$out" || fail "$command --help does not use the command's name: $out"
done

# --help names the folder the programs will really use, whatever the environment says.
printf 'a file' >"$scratch/data-file"
account=$(getent passwd "$(id -u)" | cut -d: -f6)
# check_help WANT UNWANTED VAR=VALUE...: both commands' --help, in that environment, say WANT and
# not UNWANTED (empty: anything goes).
check_help() {
  local want=$1 unwanted=$2 command out
  shift 2
  for command in gobbler-vortex mapsmith; do
    out=$(env -u XDG_DATA_HOME -u HOME "$@" "$prefix/$games/$command" --help 2>&1) || fail "$command --help ($*) failed: $out"
    grep -qF -- "$want" <<<"$out" || fail "$command --help with '$*' does not say '$want': $out"
    [ -n "$unwanted" ] && grep -qF -- "$unwanted" <<<"$out" && fail "$command --help with '$*' says '$unwanted': $out"
  done
}
check_help "cannot be saved" "$home/.local" XDG_DATA_HOME="$scratch/data-file" HOME="$home"
check_help "$prefix/share/gobbler-vortex/game" "" XDG_DATA_HOME="$scratch/data-file" HOME="$home"
check_help "$home/.local/share/gobbler-vortex/game" "relative/data" XDG_DATA_HOME=relative/data HOME="$home"
check_help "${account:-/}" "//.local" XDG_DATA_HOME=
XDG_DATA_HOME=$scratch/data-file HOME=$home|cannot be saved|$home/.local
XDG_DATA_HOME=$scratch/data-file HOME=$home|$prefix/share/gobbler-vortex/game|
XDG_DATA_HOME=relative/data HOME=$home|$home/.local/share/gobbler-vortex/game|relative/data
XDG_DATA_HOME=|${account:-/}|//.local
EOF

rm -rf "$scratch"
[ "$failures" -eq 0 ] && echo "desktop entries, icons, metainfo and commands: all checks pass"
exit "$failures"
