#!/usr/bin/env bash
# The real program on virtual screens of several sizes under Xvfb and openbox, read from
# outside as a child, a teacher and a screen reader meet it:
#   - the scale follows the screen (height / 768, to the nearest quarter, at least 1): the
#     main window covers the screen, the welcome window has its design size times the scale
#     and sits in the middle (within one scaled pixel); QT_SCALE_FACTOR, --schaal and a desktop's own Xft.dpi as said
#     in the man page;
#   - in a Wayland session with XWayland the program takes X11 and prints no warning;
#   - Qt's Dutch translation is loaded (its file is mapped into the running program);
#   - over the accessibility bus (AT-SPI) the welcome window is a dialog and the choice
#     window's counter carries the count in its accessible name, before and after a drill
#     (tests/e2e/atspi_count.py);
#   - what the windows show: a fresh start below 1024x768 draws the welcome and the choice
#     window as whole as a 1920x1080 start does, each against the 1024x768 window scaled to
#     its size; after the screen changes they are drawn as a fresh start at that size draws them.
set -euo pipefail
source "$(dirname "$0")/sealed.sh"
cd "$(dirname "$0")/.."
if [ "${1:-}" != --session ]; then
  bash scripts/deps.sh xvfb xauth openbox xdotool x11-utils x11-xserver-utils \
    dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi
  cmake --build build -j"$(nproc)" --target rekenregen rekenregen_picturediff
  # The whole run in its own D-Bus session, where the accessibility bus can start; the
  # buses' own chatter is left out.
  dbus-run-session -- bash "$0" --session 2>&1 | grep --line-buffered -v 'dbus-daemon\|SpiRegistry'
  exit "${PIPESTATUS[0]}"
fi

main_title='^ Alle kinderen moeten alle kansen krijgen\.$'
# The welcome window at 100 %: 11160 x 6720 twips of client area and a 3-pixel border.
design_w=750 design_h=454
tmp=$(mktemp -d)
chmod 700 "$tmp"
export XDG_RUNTIME_DIR=$tmp
source scripts/xsession.sh
app=''
stop_session() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  [ -z "$app" ] || wait "$app" 2>/dev/null || true
  app=''
  xsession_stop
}
trap 'stop_session; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb with one screen of the given size, openbox, and switches the accessibility
# bus on as a screen reader does.
start_session() {
  xsession_start "$1"
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
}

# x y width height of a window's client area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                           /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Starts the program (environment and arguments as given), waits for its windows and checks
# the geometry for the expected scale, in percent. Leaves the program running in $app.
run_case() {
  local name=$1 percent=$2 screen_w screen_h
  shift 2
  screen_w=${screen%x*} screen_h=${screen#*x}
  env "$@" >"$tmp/out" 2>"$tmp/err" &
  app=$!
  local main welcome
  # The session starts the program only once openbox manages windows (a window mapped
  # while openbox was still starting used to stay unmapped).
  main=$(find_window "$main_title" 30) || fail "$name: the main window did not appear ($(cat "$tmp/err"))"
  welcome=$(find_window '^Welkom$' 30) || fail "$name: the welcome window did not appear"
  local want_w=$(( (design_w * percent + 50) / 100 )) want_h=$(( (design_h * percent + 50) / 100 ))
  # Centring works in the scaled (logical) pixels: the window lies within one of them of
  # the middle, so twice its left edge plus its width is the screen's width give or take two.
  local slack=$(( 2 * ((percent + 99) / 100) ))
  local ok='' m w l r t b
  for _ in $(seq 100); do
    read -r -a m <<<"$(geometry "$main")"
    read -r -a w <<<"$(geometry "$welcome")"
    read -r l r t b <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
    # The main window with its frame covers the screen; the welcome window has the scaled
    # design size (within a pixel of rounding) and lies in the middle.
    if [ "$((m[0] - l))" -eq 0 ] && [ "$((m[1] - t))" -eq 0 ] \
       && [ "$((m[2] + l + r))" -eq "$screen_w" ] && [ "$((m[3] + t + b))" -eq "$screen_h" ] \
       && [ "${w[2]#-}" -ge $((want_w - 1)) ] && [ "${w[2]}" -le $((want_w + 1)) ] \
       && [ "${w[3]}" -ge $((want_h - 1)) ] && [ "${w[3]}" -le $((want_h + 1)) ] \
       && [ "$(( 2 * w[0] + w[2] - screen_w ))" -ge -$slack ] && [ "$(( 2 * w[0] + w[2] - screen_w ))" -le $slack ] \
       && [ "$(( 2 * w[1] + w[3] - screen_h ))" -ge -$slack ] && [ "$(( 2 * w[1] + w[3] - screen_h ))" -le $slack ]; then
      ok=1
      break
    fi
    sleep 0.1
  done
  local seen="main window ${m[*]} (frame $l $r $t $b), welcome window ${w[*]}"
  [ -n "$ok" ] || fail "$name on $screen: expected the main window to cover the screen and a centred welcome window of ${want_w}x${want_h}; $seen"
  echo "ok  $screen  $name: $seen"
}

end_case() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=''
}

program=$PWD/build/rekenregen
base=(env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u WAYLAND_DISPLAY LC_ALL=C.UTF-8)

screen=1920x1080
start_session "$screen"
run_case "scale from the screen, 150 %" 150 "${base[@]}" "$program"
grep -q '/qtbase_nl\.qm$' "/proc/$app/maps" || fail "no Dutch Qt translation is loaded"
echo "ok  $screen  Qt's Dutch translation is loaded: $(grep -o '/[^ ]*qtbase_nl\.qm$' "/proc/$app/maps" | head -1)"
/usr/bin/python3 tests/e2e/atspi_count.py | sed "s/^/ok  $screen  AT-SPI: /"
end_case
# A teacher's try of the extra time: the countdown starts from 120 and the count still counts.
run_case "extra time, 121 s at half the fall" 150 "${base[@]}" "$program" --extra-tijd 121 --valsnelheid 50
/usr/bin/python3 tests/e2e/atspi_count.py --extra-time 121 | sed "s/^/ok  $screen  AT-SPI, extra time: /"
end_case
run_case "QT_SCALE_FACTOR=1 keeps the design size" 100 "${base[@]}" QT_SCALE_FACTOR=1 "$program"
end_case
run_case "--schaal 2 wins over QT_SCALE_FACTOR=1" 200 "${base[@]}" QT_SCALE_FACTOR=1 "$program" --schaal 2
end_case
# A desktop that scales by 200 % itself (Xft.dpi 192) keeps its larger scale.
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
run_case "a desktop's own 200 % (Xft.dpi 192)" 200 "${base[@]}" "$program"
end_case
stop_session

screen=1024x768
start_session "$screen"
# A Wayland session with XWayland: the program takes X11, quietly.
/usr/bin/python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$tmp/wayland-check"
run_case "design size; Wayland session with XWayland" 100 "${base[@]}" XDG_SESSION_TYPE=wayland \
  WAYLAND_DISPLAY=wayland-check "$program"
[ ! -s "$tmp/err" ] || fail "the program printed on a Wayland session: $(cat "$tmp/err")"
echo "ok  $screen  nothing printed on a Wayland session; the windows are X11 windows"
end_case
stop_session

screen=3840x2160
start_session "$screen"
run_case "scale from the screen, 275 %" 275 "${base[@]}" "$program"
end_case
stop_session

# What the windows show, read back from the X server.
pictures=$tmp/pictures
mkdir -p "$pictures"
picturediff=$PWD/build/rekenregen_picturediff
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
# Saves the window with this title once it is the active window and two looks at it a moment
# apart agree: painted and settled.
grab_settled() {
  local title=$1 out=$2 id _
  id=$(find_window "^$title\$" 30) || fail "no window \"$title\""
  for _ in $(seq 200); do
    if [ "$(active_title)" = "$title" ] && "$picturediff" --grab "$id" "$out.1.png" 2>/dev/null \
       && sleep 0.1 && "$picturediff" --grab "$id" "$out.png" 2>/dev/null \
       && [ "$("$picturediff" "$out.1.png" "$out.png")" = 0.000 ]; then
      rm -f "$out.1.png"
      return 0
    fi
    sleep 0.1
  done
  fail "the window \"$title\" did not settle on the screen"
}
# The welcome window and, after Enter, the choice window of the running program.
grab_both() {
  grab_settled Welkom "$pictures/$1-welcome"
  xdotool key Return
  grab_settled 'kies hier' "$pictures/$1-choice"
}
# Per cent of two windows' pixels that differ by more than a rounding: the first scaled to the
# second's size, both seen at a quarter of it, where a part missing or cut shows and the shapes
# of small letters at either size do not.
differ() { "$picturediff" --tolerance 48 --scaled --coarse 4 "$1" "$2"; }
# Sets the X screen to a size through RandR, making the mode first where the server lacks it.
set_screen() {
  local w=${1%x*} h=${1#*x}
  if ! xrandr | grep -q "^ *$1 "; then
    xrandr --newmode "$1" "$(awk "BEGIN{print $w * $h * 60 / 1000000}")" \
      "$w" $((w + 1)) $((w + 2)) $((w + 3)) "$h" $((h + 1)) $((h + 2)) $((h + 3))
    xrandr --addmode screen "$1"
  fi
  xrandr --output screen --mode "$1" --fb "$1"
}

for screen in 1024x768 1920x1080 800x600 640x480; do
  start_session "$screen"
  percent=$(( (${screen#*x} * 100 / 768 + 12) / 25 * 25 ))
  run_case "a fresh start, pictured" "$percent" "${base[@]}" "$program"
  grab_both "$screen"
  end_case
  if [ "$screen" = 800x600 ]; then
    run_case "a fresh start, read by a screen reader" "$percent" "${base[@]}" "$program"
    /usr/bin/python3 tests/e2e/atspi_count.py | sed "s/^/ok  $screen  AT-SPI: /"
    end_case
  fi
  stop_session
done
for window in welcome choice; do
  up=$(differ "$pictures/1024x768-$window.png" "$pictures/1920x1080-$window.png")
  for screen in 800x600 640x480; do
    down=$(differ "$pictures/1024x768-$window.png" "$pictures/$screen-$window.png")
    awk "BEGIN{exit !($down <= $up + 2)}" \
      || fail "the $window window at $screen differs from the 1024x768 one scaled down in $down % of its pixels; at 1920x1080, scaled up, in $up %"
    echo "ok  $screen  the $window window drawn whole: $down % of its pixels differ from the 1024x768 one scaled down (1920x1080, scaled up: $up %)"
  done
done

# A laptop started on its own screen goes to a projector's sizes and back: each window is drawn
# as a fresh start at that size draws it.
screen=1920x1080
start_session "$screen"
run_case "started before the screen changes" 150 "${base[@]}" "$program"
grab_settled Welkom "$pictures/start-welcome"
for size in 800x600 640x480; do
  set_screen "$size"
  grab_settled Welkom "$pictures/changed-$size-welcome"
  off=$("$picturediff" --tolerance 32 "$pictures/$size-welcome.png" "$pictures/changed-$size-welcome.png")
  awk "BEGIN{exit !($off < 2)}" || fail "after a change to $size the welcome window differs from a fresh start's in $off % of its pixels"
  echo "ok  $size  after a change from $screen the welcome window is drawn as a fresh start's: $off % of its pixels differ"
done
xdotool key Return
for size in 640x480 1024x768 1920x1080; do
  set_screen "$size"
  grab_settled 'kies hier' "$pictures/changed-$size-choice"
  off=$("$picturediff" --tolerance 32 "$pictures/$size-choice.png" "$pictures/changed-$size-choice.png")
  awk "BEGIN{exit !($off < 2)}" || fail "after a change to $size the choice window differs from a fresh start's in $off % of its pixels"
  echo "ok  $size  after the changes the choice window is drawn as a fresh start's: $off % of its pixels differ"
done
end_case
stop_session

echo "Screen checks passed."
