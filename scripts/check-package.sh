#!/usr/bin/env bash
# Checks the desktop integration and the Debian package: validates the desktop entry and
# the metadata, builds the .deb, runs lintian on it, unpacks it into a temporary folder
# (nothing is installed on this machine), checks where every file landed, that Depends names
# every library, plugin, translation and font the program needs (also when the package is
# made without dpkg-shlibdeps), then starts the unpacked program on a virtual X display,
# checks --version, closes its main window and expects status 0.
# Expects ./build to be configured and built (test.sh does that first).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

id=org.example.rekenregen
build=build

echo "-- desktop entry and metadata"
desktop-file-validate "packaging/$id.desktop"
desktop-file-validate "packaging/$id.overzicht.desktop"
appstreamcli validate --no-net "packaging/$id.metainfo.xml"

echo "-- building the package"
rm -f "$build"/rekenregen_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/rekenregen_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single .deb" >&2; exit 1; }
deb=${debs[0]}
echo "$deb"

echo "-- lintian"
# Root is what CI runs as; lintian only advises against it.
lintian_out=$(lintian --pedantic --fail-on none "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then
  echo "FAIL: lintian reports errors" >&2
  exit 1
fi
# Built with Debian's hardening flags: fortified functions, relocations bound at start.
if grep -q 'hardening' <<<"$lintian_out"; then
  echo "FAIL: lintian reports missing hardening" >&2
  exit 1
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- package fields"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The libraries the program links (from dpkg-shlibdeps), the X11 platform plugin, Qt's
# Dutch translation and the fonts: a classroom PC without any of them cannot start it.
required=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libxcb1 libxcb-randr0 libxkbcommon0 libxkbcommon-x11-0 qt6-qpa-plugins
          qt6-translations-l10n fonts-liberation2 fonts-comic-neue fonts-adf-baskervald)
# has PACKAGE DEPENDS: the package is named in the field (versions and alternatives aside).
has() { sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$2" | grep -qxF -- "$1"; }
for p in "${required[@]}"; do
  has "$p" "$depends" || fail "Depends lacks $p: $depends"
done
# No exact build of anything, Qt's private ABI least of all: a point release of Qt must leave
# the package installable.
if grep -E '\(= |qt6-base-private-abi|qt6-base-abi' <<<"$depends"; then
  fail "Depends ties the package to one exact build: $depends"
fi
# The program uses no network: neither its package nor the program itself brings in a network
# library (Qt's, the Kerberos stack or libproxy).
network='libqt6network|libkrb5|libgssapi|libproxy'
if sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends" | grep -E "^($network)"; then
  fail "Depends names a network library: $depends"
fi
if ldd "$build/rekenregen" | grep -E 'libQt6Network|libkrb5|libgssapi|libproxy'; then
  fail "the program links a network library"
fi
# A machine without dpkg-shlibdeps (no dpkg-dev) writes the list out instead: the same
# packages, without versions. Made here by telling cpack to do without it.
rm -f "$build"/rekenregen_*.deb
(cd "$build" && cpack -G DEB -D REKENREGEN_NO_SHLIBDEPS=ON >/dev/null 2>&1)
plain_depends=$(dpkg-deb -f "$build"/rekenregen_*.deb Depends)
for p in "${required[@]}" $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends"); do
  has "$p" "$plain_depends" || fail "without dpkg-shlibdeps, Depends lacks $p: $plain_depends"
done
echo "without dpkg-shlibdeps: $plain_depends"
rm -f "$build"/rekenregen_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
[ "$(dpkg-deb -f "$deb" Package)" = rekenregen ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "wrong section"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root

echo "-- files in place"
expected=(
  usr/bin/rekenregen
  "usr/share/applications/$id.desktop"
  "usr/share/applications/$id.overzicht.desktop"
  "usr/share/icons/hicolor/scalable/apps/$id.overzicht.svg"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/doc/rekenregen/copyright
  usr/share/doc/rekenregen/changelog.gz
  usr/share/man/man1/rekenregen.1.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "usr/share/icons/hicolor/${size}x${size}/apps/$id.overzicht.png")
done
for f in "${expected[@]}"; do
  [ -s "$root/$f" ] || fail "missing or empty in the package: /$f"
done
[ -x "$root/usr/bin/rekenregen" ] || fail "/usr/bin/rekenregen is not executable"
packaged_version=$("$root/usr/bin/rekenregen" --version)
[ "$packaged_version" = "Rekenregen $(dpkg-deb -f "$deb" Version)" ] || fail "--version says: $packaged_version"
# The man page's synopsis names every option of --help.
synopsis=$(zcat "$root/usr/share/man/man1/rekenregen.1.gz" | sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' | sed 's/\\-/-/g')
for option in $("$root/usr/bin/rekenregen" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  grep -qF -- "$option" <<<"$synopsis" || fail "the man page's synopsis lacks $option"
done
for size in 16 24 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" \
    | grep -q "PNG image data, $size x $size" || fail "icon ${size}x${size} has the wrong size"
done
# The menu entry must start the packaged binary and name the packaged icon.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
[ "$exec_line" = rekenregen ] || fail "unexpected Exec line: $exec_line"
# The teacher's entry and its three actions, one for each period a teacher picks.
exec_lines=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.overzicht.desktop")
expected=$(printf '%s\n' "rekenregen --toon-overzicht" "rekenregen --toon-overzicht --periode vier-weken" \
  "rekenregen --toon-overzicht --periode schooljaar" "rekenregen --toon-overzicht --periode vorig-schooljaar")
[ "$exec_lines" = "$expected" ] || fail "unexpected Exec lines of the teacher's entry: $exec_lines"
grep -qx "Icon=$id.overzicht" "$root/usr/share/applications/$id.overzicht.desktop" \
  || fail "the teacher's entry names another icon"
grep -qx 'Name\[nl\]=Rekenregen: overzicht' "$root/usr/share/applications/$id.overzicht.desktop" \
  || fail "the teacher's entry has no Dutch name"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "desktop entry names another icon"
# The metadata must find its desktop entry in the installed tree.
appstreamcli validate-tree --no-net "$root"

echo "-- starting the unpacked program on a virtual display"
cat >"$tmp/session.sh" <<'EOF'
set -uo pipefail
root=$1
title='Alle kinderen moeten alle kansen krijgen'
# A window manager turns a close request into the WM_DELETE_WINDOW a user's click sends.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null' EXIT
timeout 30 sh -c 'until wmctrl -m >/dev/null 2>&1; do sleep 0.1; done' \
  || { echo "the window manager did not start" >&2; exit 90; }
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 timeout 60 "$root/usr/bin/rekenregen" &
app=$!
win=$(timeout 30 xdotool search --sync --name "$title" | head -n 1)
[ -n "$win" ] || { echo "the main window did not appear" >&2; kill "$app"; exit 91; }
timeout 30 sh -c 'until wmctrl -l | grep -q "$0"; do sleep 0.1; done' "$title" \
  || { echo "the window manager never took the main window" >&2; kill "$app"; exit 92; }
wmctrl -i -c "$win"
wait "$app"
status=$?
echo "main window $win closed; exit status $status"
exit "$status"
EOF
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/session.sh" "$root" || status=$?
[ "$status" -eq 0 ] || fail "the program did not end with status 0 after its main window was closed (status $status)"

echo "Package checks passed."
