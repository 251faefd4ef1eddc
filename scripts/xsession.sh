# A virtual X session for the checks, sourced by them: Xvfb of one size (with RandR, and
# -noreset so that a mode made with xrandr outlives its client), then openbox, ready once it
# manages windows.
#   xsession_start WIDTHxHEIGHT   exports DISPLAY; xsession_stop ends both.
#   find_window REGEX [SECONDS]   the id of a visible window with that title, once there is one.

xsession_start() {
  xs_dir=$(mktemp -d)
  # Xvfb picks a free display itself and tells us which.
  Xvfb -displayfd 3 -screen 0 "$1x24" -noreset -nolisten tcp 3>"$xs_dir/display" >/dev/null 2>&1 &
  xs_xvfb=$!
  local _
  for _ in $(seq 200); do [ -s "$xs_dir/display" ] && break; sleep 0.1; done
  [ -s "$xs_dir/display" ] || { echo "FAIL: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$xs_dir/display")"
  for _ in $(seq 200); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  openbox --sm-disable >/dev/null 2>&1 &
  xs_wm=$!
  wait_for_window_manager
}

# openbox takes the root window's supporting-WM property before it handles new windows; a
# window mapped in that moment may stay unmapped for good (a bare Qt window does the same).
# So wait until it has framed a window of our own.
wait_for_window_manager() {
  local probe='' ok='' age=0 _
  for _ in $(seq 300); do
    # A probe mapped while openbox was still starting may stay unframed for good, which is
    # the very thing this waits out: such a probe (or one that ended) is replaced after 3 s.
    if [ -z "$probe" ] || ! kill -0 "$probe" 2>/dev/null || [ "$age" -ge 30 ]; then
      [ -n "$probe" ] && { kill "$probe" 2>/dev/null || true; wait "$probe" 2>/dev/null || true; }
      xmessage -title rekenregen-wm-probe -geometry +0+0 probe >/dev/null 2>&1 &
      probe=$! age=0
    fi
    if xprop -name rekenregen-wm-probe _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; then ok=1; break; fi
    sleep 0.1
    age=$((age + 1))
  done
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  # The probe is gone for openbox too before anything else is started.
  for _ in $(seq 100); do xprop -name rekenregen-wm-probe >/dev/null 2>&1 || break; sleep 0.1; done
  if [ -z "$ok" ]; then
    echo "FAIL: openbox did not start managing windows in 30 s" >&2
    { ps -o pid,stat,args -p "$xs_wm"; xwininfo -root -tree | head -20; } >&2 || true
    return 1
  fi
}

xsession_stop() {
  local pid
  for pid in ${xs_wm:-} ${xs_xvfb:-}; do kill "$pid" 2>/dev/null || true; done
  for pid in ${xs_wm:-} ${xs_xvfb:-}; do wait "$pid" 2>/dev/null || true; done
  if [ -n "${xs_dir:-}" ]; then rm -rf "$xs_dir"; fi
  xs_wm='' xs_xvfb='' xs_dir=''
  return 0
}

# xdotool search fails outright when a window it walks past is being torn down by openbox;
# that is asked again, as is a window that is not there yet.
find_window() {
  local id _ tries=$(( ${2:-20} * 10 ))
  for _ in $(seq "$tries"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || id=''
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
