# start_xvfb <work dir>: starts a private Xvfb (1024 x 768, 24 bits) on a free display and
# exports DISPLAY; its pid is in XVFB_PID. Other X servers may start and stop on this machine
# at the same time, so it takes a random high display number and checks the server answers
# before using it, trying again elsewhere when it does not.
start_xvfb() {
  local work=$1 n
  for _ in $(seq 20); do
    n=$((200 + RANDOM % 700))
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  echo "no X server could be started" >&2
  return 1
}
