# start_xvfb <work dir>: starts a private Xvfb (1024 x 768, 24 bits, or XVFB_SCREEN such as
# 1600x1000x24) on a free display and
# exports DISPLAY; its pid is in XVFB_PID. Other X servers start and stop on this machine at the
# same time, so the server picks the free display itself (-displayfd) and reports its number only
# once it accepts clients: no two servers can end up sharing a display number, and nothing has
# to connect to find out whether the server is up.
start_xvfb() {
  local work=$1
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 400); do
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -c 16 "$work/display" | tr -dc 0-9)"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  echo "no X server could be started" >&2
  return 1
}
