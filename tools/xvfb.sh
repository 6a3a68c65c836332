# Sourced by scripts that need a private X server: start_xvfb SCREEN LOGDIR starts Xvfb on a free
# display with the given screen (e.g. 640x480x24), sets xvfb_pid and exports DISPLAY. Returns 1,
# with the server's log on standard error, when it does not come up within 10 s.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$2/display" 2>"$2/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$2/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$2/display" ]; then
    cat "$2/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$2/display")"
}

# start_openbox LOGDIR starts the openbox window manager on $DISPLAY and sets wm_pid; returns 1
# when it does not take the screen within 10 s.
start_openbox() {
  openbox --sm-disable >"$1/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$1/openbox.log" >&2
  return 1
}
