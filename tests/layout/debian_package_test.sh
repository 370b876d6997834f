#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack and checks it as a distribution's packager would: the
# executables below /usr/libexec with the install marker, the data below /usr/share/gobbler-vortex,
# the commands in /usr/games, manual pages, copyright and changelog; no hall of fame, no stray build
# files, no copy of the system's font; Depends and Recommends; the entries start the commands; both
# binaries hardened and without RUNPATH; and `lintian --pedantic` silent where lintian is installed.
#   debian_package_test.sh BUILD_DIR SCRATCH HARDENED
# HARDENED is yes for a build with the distribution's hardening (the release build), no for one
# that is not packaged for real (a sanitizer build): its hardening and lintian are not checked.
# Exit status: the number of failed checks; 77 when all checks passed but some were skipped.
set -u
build=$1
scratch=$2
hardened=${3:-yes}
skipped=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v dpkg-deb >/dev/null || { echo "needs dpkg-deb"; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb"; cat "$scratch/cpack.log"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = gobbler-vortex ] || fail "package name: $(field Package)"
[ "$(field Section)" = games ] || fail "section: $(field Section)"
[ "$(field Recommends)" = "pulseaudio | pipewire-pulse" ] || fail "Recommends: $(field Recommends)"
maintainer=$(field Maintainer)
grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$maintainer" || fail "Maintainer: $maintainer"
grep -q 'localhost' <<<"$maintainer" && fail "Maintainer at localhost: $maintainer"
depends=$(field Depends)
echo "Depends: $depends"
for need in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-lato libpulse0 libc6 libstdc++6; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$need" || fail "Depends lacks $need"
done
# Debian's control files keep lines within 80 columns.
dpkg-deb -f "$deb" Description | awk 'length > 80 { print "FAIL: a description line of " length " characters: " $0; bad = 1 } END { exit bad }' ||
  failures=$((failures + 1))

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/libexec/gobbler-vortex/Gobbler /usr/libexec/gobbler-vortex/Mapsmith \
            /usr/libexec/gobbler-vortex/installed.conf \
            /usr/share/gobbler-vortex/game/level.dat /usr/share/gobbler-vortex/help/index.html \
            /usr/share/gobbler-vortex/image/title.bmp /usr/share/gobbler-vortex/sound/start.wav \
            /usr/share/gobbler-vortex/fonts/Lato-Black.ttf \
            /usr/games/gobbler-vortex /usr/games/mapsmith \
            /usr/share/man/man6/gobbler-vortex.6.gz /usr/share/man/man6/mapsmith.6.gz \
            /usr/share/doc/gobbler-vortex/copyright /usr/share/doc/gobbler-vortex/changelog.gz \
            /usr/share/applications/org.gobblervortex.gobbler.desktop \
            /usr/share/applications/org.gobblervortex.mapsmith.desktop \
            /usr/share/metainfo/org.gobblervortex.gobbler.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/org.gobblervortex.gobbler.png \
            /usr/share/icons/hicolor/256x256/apps/org.gobblervortex.mapsmith.png \
            /usr/share/mime/packages/org.gobblervortex.levelpack.xml; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q 'High\.dat' <<<"$contents" && fail "the package holds a High.dat"
grep -q 'LICENSE-Lato' <<<"$contents" && fail "the package holds the font's license without the font"
grep -Eq '\.(part|tmp)|CMakeFiles|/tests?/' <<<"$contents" && fail "the package holds build files: $(grep -E '\.(part|tmp)|CMakeFiles|/tests?/' <<<"$contents")"
expected='^/usr/(games|libexec/gobbler-vortex|share/(gobbler-vortex|applications|icons/hicolor|metainfo|man/man6|doc/gobbler-vortex|mime/packages))(/|$)|^/(usr/((libexec|share|share/icons|share/man|share/doc|share/mime)/)?)?$'
grep -Ev "$expected" <<<"$contents" | grep -q . && fail "files outside the expected folders: $(grep -Ev "$expected" <<<"$contents")"

unpacked="$scratch/root"
dpkg-deb -x "$deb" "$unpacked"
for entry in "$unpacked"/usr/share/applications/*.desktop; do
  # The command, then the file the desktop hands over (a level pack).
  exec_path=$(sed -n 's/^Exec=//p' "$entry")
  exec_path=${exec_path% %f}
  case "$exec_path" in
    /usr/games/*) [ -L "$unpacked$exec_path" ] || fail "$(basename "$entry"): Exec=$exec_path is not a command of the package" ;;
    *) fail "$(basename "$entry"): Exec=$exec_path is not a command in /usr/games" ;;
  esac
done
for pair in gobbler-vortex:Gobbler mapsmith:Mapsmith; do
  command=${pair%%:*}
  target=$(readlink "$unpacked/usr/games/$command")
  [ "$target" = "../libexec/gobbler-vortex/${pair##*:}" ] || fail "/usr/games/$command -> $target"
done
[ "$(readlink "$unpacked/usr/share/gobbler-vortex/fonts/Lato-Black.ttf")" = ../../fonts/truetype/lato/Lato-Black.ttf ] ||
  fail "the font is not a link to fonts-lato's: $(ls -l "$unpacked/usr/share/gobbler-vortex/fonts/")"
grep -qx 'data=../../share/gobbler-vortex' "$unpacked/usr/libexec/gobbler-vortex/installed.conf" ||
  fail "the marker does not lead to the data: $(cat "$unpacked/usr/libexec/gobbler-vortex/installed.conf")"
zcat "$unpacked/usr/share/doc/gobbler-vortex/changelog.gz" | head -n 1 | grep -qF "gobbler-vortex ($(field Version))" ||
  fail "the changelog's latest entry is not $(field Version)"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$unpacked/usr/share/doc/gobbler-vortex/copyright" ||
  fail "the copyright file is not machine-readable"

# The binaries: no RUNPATH, and the hardening Debian asks for. Debian 12's own C start files carry
# no control-flow property, so the linker drops it from every program of the release (hardening-check
# reports "no" for /usr/bin/ls too): that the code itself was built with -fcf-protection shows in the
# endbr64 landing pads at its functions' starts.
for program in Gobbler Mapsmith; do
  binary="$unpacked/usr/libexec/gobbler-vortex/$program"
  readelf -d "$binary" | grep -Eq 'RUNPATH|RPATH' && fail "$program carries $(readelf -d "$binary" | grep -E 'RUNPATH|RPATH')"
  if [ "$hardened" != yes ]; then
    echo "SKIP hardening of $program: this build is not hardened (a sanitizer build)"
    skipped=1
    continue
  fi
  if command -v hardening-check >/dev/null; then
    hardening-check --nocfprotection "$binary" >"$scratch/hardening.txt" 2>&1 || { cat "$scratch/hardening.txt"; fail "$program: hardening-check"; }
  else
    echo "hardening-check is not installed (scripts/setup.sh installs devscripts): checked by hand"
    readelf -d "$binary" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "$program: no immediate binding"
    readelf -l "$binary" | grep -q GNU_RELRO || fail "$program: no RELRO"
  fi
  readelf -h "$binary" | grep -q 'DYN (Position-Independent Executable' || fail "$program is not position independent"
  [ "$(objdump -d --no-show-raw-insn "$binary" | grep -c endbr64)" -gt 100 ] || fail "$program: no control-flow protection"
done

# The manual pages: what man and groff would warn about, and every option of each --help.
for pair in gobbler-vortex:Gobbler mapsmith:Mapsmith; do
  command=${pair%%:*}
  page="$unpacked/usr/share/man/man6/$command.6.gz"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$command(6) warns: $warnings"
  text=$(zcat "$page" | groff -man -Tascii -P-c -P-b -P-u 2>/dev/null)
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$build/bin/${pair##*:}" --help)
  for option in $(sed -n '/^Options:/,$p' <<<"$help" | grep -oE '^  -[^ ]+(, -[^ ]+)?' | grep -oE -- '--?[a-z-]+'); do
    grep -qF -- "$option" <<<"$text" || fail "$command(6) does not mention $option"
  done
done

if [ "$hardened" != yes ]; then
  echo "SKIP lintian: this build is not the one a distribution packages (a sanitizer build)"
  skipped=1
elif command -v lintian >/dev/null; then
  lintian --pedantic --fail-on error,warning,pedantic "$deb" >"$scratch/lintian.txt" 2>&1
  lintian_status=$?
  grep -v 'running with root privileges is not recommended' "$scratch/lintian.txt" | grep -E '^[EWP]:' && fail "lintian --pedantic has a word on the package"
  [ "$lintian_status" -eq 0 ] || { cat "$scratch/lintian.txt"; fail "lintian exited with $lintian_status"; }
else
  echo "SKIP lintian: not installed (scripts/setup.sh installs it)"
  skipped=1
fi

rm -rf "$scratch"
if [ "$failures" -eq 0 ]; then
  echo "the Debian package holds and needs what it should"
  [ "$skipped" -eq 1 ] && exit 77
fi
exit "$failures"
