#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs this build into a scratch prefix and asks the desktop's own tools what they make of it:
# the prefix's MIME database (built with update-mime-database) tells level packs by their
# extension and by the magic text of their header, and nothing else; both menu entries take them,
# the game to play one (%f), the editor to edit one.
#   mime_type_test.sh BUILD_DIR SCRATCH MIME_TYPE GAME_ID EDITOR_ID LEVEL_DAT
set -u
build=$1
scratch=$2
type=$3
game_id=$4
editor_id=$5
level_dat=$6
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in update-mime-database update-desktop-database xdg-mime gio; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)"; exit 1; }
done

rm -rf "$scratch"
mkdir -p "$scratch/files" "$scratch/home/data"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
[ -f "$prefix/share/mime/packages/org.gobblervortex.levelpack.xml" ] || fail "the MIME type is not installed"
update-mime-database -V "$prefix/share/mime" >"$scratch/mime.log" 2>&1 || { cat "$scratch/mime.log"; fail "update-mime-database refused the type"; }
[ -f "$prefix/share/mime/${type}.xml" ] || fail "the database does not hold $type"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database failed"

# The desktop's view from the prefix and the system, with a home of its own (no user's types).
desktop() {
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_HOME="$scratch/home/config" \
      XDG_DATA_DIRS="$1" XDG_CURRENT_DESKTOP=GNOME "${@:2}"
}
filetype() { desktop "$1" xdg-mime query filetype "$2" 2>/dev/null | sed 's/;.*//'; }

# FILE|what it holds, made below
cp "$level_dat" "$scratch/files/spring.gvpack"      # a pack: extension and magic
cp "$level_dat" "$scratch/files/level.dat"          # the game's own file: magic only
cp "$level_dat" "$scratch/files/renamed"            # no extension: magic only
printf 'no level at all\n' >"$scratch/files/broken.gvpack"   # the extension alone
printf 'GVLVL but at the start\n' >"$scratch/files/start.dat" # the magic in the wrong place
printf 'some notes\n' >"$scratch/files/notes.txt"

while IFS='|' read -r file expected; do
  got=$(filetype "$prefix/share:/usr/share" "$scratch/files/$file")
  if [ "$expected" = ours ]; then
    [ "$got" = "$type" ] || fail "$file is '$got', not $type"
  else
    [ -n "$got" ] && [ "$got" != "$type" ] || fail "$file is '$got', which is not what it holds"
  fi
done <<EOF2
spring.gvpack|ours
level.dat|ours
renamed|ours
broken.gvpack|ours
start.dat|other
notes.txt|other
EOF2

# Without the prefix the system does not know packs: the type comes from the install.
got=$(filetype /usr/share "$scratch/files/spring.gvpack")
[ "$got" != "$type" ] || fail "the system alone already calls a pack $type"

# Both entries take the type and hand over the file.
for id in "$game_id" "$editor_id"; do
  entry="$prefix/share/applications/$id.desktop"
  grep -qx "MimeType=$type;" "$entry" || fail "$entry does not take $type"
  grep -q '^Exec=.* %f$' "$entry" || fail "$entry does not take the file (%f)"
  grep -q "^$type=.*$id.desktop" "$prefix/share/applications/mimeinfo.cache" ||
    fail "the desktop database does not offer $id for $type"
done
registered=$(desktop "$prefix/share:/usr/share" gio mime "$type" 2>&1)
for id in "$game_id" "$editor_id"; do
  grep -q "$id.desktop" <<<"$registered" || fail "gio does not offer $id.desktop for $type: $registered"
done

rm -rf "$scratch"
[ "$failures" -eq 0 ] && echo "level packs: the desktop knows them by extension and magic, and both programs take them"
exit "$failures"
