#!/usr/bin/env bash
# The teacher's menu entry on a desktop: the program is installed into a temporary prefix,
# and on a virtual X display with openbox the entry "Rekenregen: overzicht" is started with
# gtk-launch, as a menu starts it. With a folder configured by the school the page opens in
# the desktop's browser (Chromium, chosen through the desktop's own default for HTML): its
# window appears with the page's title. With none configured, or one that cannot be read, a
# small message window of the program appears instead.
set -euo pipefail
source "$(dirname "$0")/sealed.sh"
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --build build -j"$(nproc)" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install build --prefix "$tmp/usr" >/dev/null
python3 tests/fixtures/overview/make-class.py "$tmp/verslag" 2025

cat >"$tmp/session.sh" <<'EOS'
set -uo pipefail
tmp=$1
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
       XDG_CACHE_HOME=$tmp/home/.cache XDG_DATA_DIRS=$tmp/usr/share:/usr/share PATH=$tmp/usr/bin:$PATH \
       LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$XDG_CACHE_HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The desktop's browser: Chromium with the flags this machine needs, named the default for
# HTML pages the way a desktop does it; it notes the address it was given.
cat >"$tmp/browser" <<EOB
#!/bin/sh
echo "\$1" >>"$tmp/opened"
exec chromium --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$tmp/profile" "\$1"
EOB
chmod +x "$tmp/browser"
cat >"$XDG_DATA_HOME/applications/testbrowser.desktop" <<EOB
[Desktop Entry]
Type=Application
Name=Browser
Exec=$tmp/browser %u
MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;
EOB
xdg-mime default testbrowser.desktop text/html
export BROWSER=$tmp/browser

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null' EXIT
timeout 30 sh -c 'until wmctrl -m >/dev/null 2>&1; do sleep 0.1; done' || fail "the window manager did not start"

# wait_window CLASS TITLE: the id of a window of that class whose title starts so.
wait_window() {
  timeout 90 sh -c '
    until for w in $(xdotool search --onlyvisible --name "^$1" 2>/dev/null); do
            xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi "\"$0\"" && { echo "$w"; exit 0; }
          done; false; do sleep 0.2; done' "$1" "$2"
}
# configure FOLDER: the school's setting on this computer (empty: none).
configure() {
  rm -rf "$tmp/xdg"
  mkdir -p "$tmp/xdg/Rekenregen"
  [ -z "$1" ] || printf '[verslag]\nmap="%s"\n' "$1" >"$tmp/xdg/Rekenregen/Rekenregen.conf"
  export XDG_CONFIG_DIRS=$tmp/xdg
}

echo "-- a configured folder: the page in the browser"
configure "$tmp/verslag"
gtk-launch org.example.rekenregen.overzicht || fail "gtk-launch could not start the entry"
win=$(wait_window chromium 'Rekenregen: overzicht') || fail "no browser window with the page's title appeared"
echo "browser window $win: $(xdotool getwindowname "$win")"
page=$XDG_CACHE_HOME/rekenregen/overzicht.html
grep -qxE "(file://)?$page" "$tmp/opened" || fail "the browser was given: $(cat "$tmp/opened")"
[ "$(stat -c %a "$page")" = 600 ] || fail "the page may be read by others: $(stat -c %a "$page")"
grep -q 'van 01/09/20[0-9][0-9] tot en met 31/08/20[0-9][0-9]' "$page" || fail "the page does not count a school year"
browser=$(xdotool getwindowpid "$win")
kill "$browser" 2>/dev/null
timeout 30 sh -c 'while kill -0 "$0" 2>/dev/null; do sleep 0.1; done' "$browser"

for case in none unreadable; do
  echo "-- $case: the message window"
  if [ "$case" = none ]; then configure ""; else configure "$tmp/nergens"; fi
  gtk-launch org.example.rekenregen.overzicht || fail "gtk-launch could not start the entry"
  win=$(wait_window rekenregen 'Rekenregen: overzicht') || fail "$case: no message window appeared"
  app=$(xdotool getwindowpid "$win")
  echo "message window $win of process $app"
  xdotool windowactivate --sync "$win" key Return
  timeout 30 sh -c 'while kill -0 "$0" 2>/dev/null; do sleep 0.1; done' "$app" \
    || { kill "$app"; fail "$case: the message window did not close on Enter"; }
done
[ "$(wc -l <"$tmp/opened")" -eq 1 ] || fail "the browser was started again: $(cat "$tmp/opened")"

echo "-- no browser at all: the message window names the page, the status is not 0"
configure "$tmp/verslag"
# A desktop without any browser: no default for HTML, no desktop file that takes it (only
# our own entries), and a PATH where xdg-open finds none of the browsers it tries.
rm -f "$XDG_CONFIG_HOME/mimeapps.list" "$XDG_DATA_HOME/applications/testbrowser.desktop"
unset BROWSER
mkdir -p "$tmp/nobrowser"
for tool in /usr/bin/* /bin/*; do
  name=${tool##*/}
  case $name in
    chromium*|firefox*|x-www-browser|www-browser|gnome-www-browser|sensible-browser|run-mailcap|see|mimeopen|links*|lynx|w3m|elinks) continue ;;
  esac
  [ -e "$tmp/nobrowser/$name" ] || ln -s "$tool" "$tmp/nobrowser/$name"
done
XDG_DATA_DIRS=$tmp/usr/share PATH=$tmp/usr/bin:$tmp/nobrowser rekenregen --toon-overzicht &
app=$!
win=$(wait_window rekenregen 'Rekenregen: overzicht') || fail "no browser: no message window appeared"
text=$(xdotool getwindowname "$win")
echo "message window $win"
xdotool windowactivate --sync "$win" key Return
status=0
wait "$app" || status=$?
[ "$status" -ne 0 ] || fail "no browser, yet the exit status was 0"
echo "exit status $status"
[ -s "$XDG_CACHE_HOME/rekenregen/overzicht.csv" ] || fail "no CSV beside the page"
[ "$(wc -l <"$tmp/opened")" -eq 1 ] || fail "a browser was started: $(cat "$tmp/opened")"
echo "launcher ok"
EOS
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/session.sh" "$tmp" || fail "the teacher's menu entry (see above)"
echo "Launcher checks passed."
