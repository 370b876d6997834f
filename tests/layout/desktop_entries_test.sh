#!/usr/bin/env bash
# Installs this build into a scratch prefix whose name needs quoting in a command line, and checks
# what the desktop sees: both menu entries and the metainfo pass Debian's validators, every entry
# starts an installed executable, every icon exists at every size as a PNG of that size with
# transparent corners, and the commands in bin/ lead to the programs.
#   desktop_entries_test.sh BUILD_DIR SCRATCH PROGRAM_DIR_BELOW_PREFIX GAME_ID EDITOR_ID
set -u
build=$1
scratch=$2
below=$3
game_id=$4
editor_id=$5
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
for pair in "$game_id:Gobbler" "$editor_id:Mapsmith"; do
  id=${pair%%:*}
  program=${pair##*:}
  entry="$apps/$id.desktop"
  [ -f "$entry" ] || { fail "$entry is not installed"; continue; }
  desktop-file-validate "$entry" || fail "$entry does not validate"
  grep -qx "Icon=$id" "$entry" || fail "$entry does not name the icon $id"
  # Exec holds the quoted path; TryExec the plain one. Both name the installed executable.
  try_exec=$(sed -n 's/^TryExec=//p' "$entry")
  [ "$try_exec" = "$prefix/$below/$program" ] || fail "$entry: TryExec=$try_exec, not the installed $program"
  [ -x "$try_exec" ] || fail "$entry: $try_exec is not an executable"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  # Undo the file format's backslash doubling, then let the shell read the command line.
  exec_line=${exec_line//\\\\/\\}
  eval "set -- $exec_line"
  [ "$#" -eq 1 ] && [ "$1" = "$prefix/$below/$program" ] || fail "$entry: Exec does not read back as the path: $exec_line"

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

if [ "$below" != "." ]; then
  for pair in "gobbler-vortex:Gobbler" "mapsmith:Mapsmith"; do
    link="$prefix/bin/${pair%%:*}"
    [ -L "$link" ] || { fail "$link is not a link"; continue; }
    [ "$(readlink -f "$link")" = "$(readlink -f "$prefix/$below/${pair##*:}")" ] || fail "$link leads elsewhere"
  done
  # Through the link the editor still finds its data beside the real executable.
  out=$("$prefix/bin/mapsmith" --help 2>&1) || fail "mapsmith --help through the link failed: $out"
  grep -qF "$below/gobbler/game" <<<"$out" || fail "through the link, Mapsmith does not name its data: $out"
fi

rm -rf "$scratch"
[ "$failures" -eq 0 ] && echo "desktop entries, icons, metainfo and commands: all checks pass"
exit "$failures"
