#!/usr/bin/env bash
# Builds the Debian package with cpack and checks what it holds and what it needs: the programs
# in their folder below /usr/lib with the data beside them, the commands, the menu entries, icons and
# metainfo, no hall of fame and no stray build files; Depends names Qt's libraries and its X11
# platform plugin; the entries start executables the package holds.
#   debian_package_test.sh BUILD_DIR SCRATCH
set -u
build=$1
scratch=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v dpkg-deb >/dev/null || { echo "needs dpkg-deb"; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb"; cat "$scratch/cpack.log"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = gobbler-vortex ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libc6 libstdc++6; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$need" || fail "Depends lacks $need"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/lib/gobbler-vortex/Gobbler /usr/lib/gobbler-vortex/Mapsmith \
            /usr/lib/gobbler-vortex/gobbler/game/level.dat /usr/lib/gobbler-vortex/gobbler/help/index.html \
            /usr/lib/gobbler-vortex/gobbler/image/title.bmp /usr/lib/gobbler-vortex/gobbler/fonts/Lato-Black.ttf \
            /usr/lib/gobbler-vortex/gobbler/fonts/LICENSE-Lato.txt \
            /usr/bin/gobbler-vortex /usr/bin/mapsmith \
            /usr/share/applications/org.gobblervortex.gobbler.desktop \
            /usr/share/applications/org.gobblervortex.mapsmith.desktop \
            /usr/share/metainfo/org.gobblervortex.gobbler.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/org.gobblervortex.gobbler.png \
            /usr/share/icons/hicolor/256x256/apps/org.gobblervortex.mapsmith.png; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q 'High\.dat' <<<"$contents" && fail "the package holds a High.dat"
grep -Eq '\.(part|tmp)|CMakeFiles|/tests?/' <<<"$contents" && fail "the package holds build files: $(grep -E '\.(part|tmp)|CMakeFiles|/tests?/' <<<"$contents")"
grep -Ev '^/usr/(bin|lib/gobbler-vortex|share/(applications|icons/hicolor|metainfo|doc))(/|$)|^/(usr/(lib/|share/|share/icons/)?)?$' <<<"$contents" |
  grep -q . && fail "files outside the expected folders: $(grep -Ev '^/usr/(bin|lib/gobbler-vortex|share/(applications|icons/hicolor|metainfo|doc))(/|$)|^/(usr/(lib/|share/|share/icons/)?)?$' <<<"$contents")"

unpacked="$scratch/root"
dpkg-deb -x "$deb" "$unpacked"
for entry in "$unpacked"/usr/share/applications/*.desktop; do
  exec_path=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$unpacked$exec_path" ] || fail "$(basename "$entry"): Exec=$exec_path is not in the package"
done
for command in gobbler-vortex mapsmith; do
  target=$(readlink "$unpacked/usr/bin/$command")
  [ -x "$unpacked/usr/bin/$target" ] || fail "/usr/bin/$command -> $target is not in the package"
done

rm -rf "$scratch"
[ "$failures" -eq 0 ] && echo "the Debian package holds and needs what it should"
exit "$failures"
