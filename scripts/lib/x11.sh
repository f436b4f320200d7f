# Helpers for driving the programs under a virtual X server with real X input (xdotool) and
# reading the screen back (ImageMagick). Source it; every wait polls a condition with a timeout.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# x11_start: starts a private Xvfb (start_xvfb) and exports DISPLAY; Qt programs started after it
# use the X server. The caller stops it with x11_stop (on EXIT, say).
x11_start() {
  X11_WORK=$(mktemp -d)
  start_xvfb "$X11_WORK" || return 1
  X11_SERVER_PID=$XVFB_PID
  export QT_QPA_PLATFORM=xcb
}

# x11_stop: stops the program (x11_run) and the server; $X11_WORK goes with them.
x11_stop() {
  local pid
  for pid in ${X11_PROGRAM_PID:-} ${X11_SERVER_PID:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${X11_WORK:-}" ] && rm -rf "$X11_WORK"
  X11_PROGRAM_PID= X11_SERVER_PID= X11_WORK=
}

# x11_session: x11_start, with x11_stop when the script exits. The script's own files can go in
# $X11_WORK: they go with the server.
x11_session() {
  trap x11_stop EXIT
  x11_start
}

# x11_e2e_begin NAME PROGRAM: the opening of an end-to-end test of PROGRAM. Exits 77 (skipped)
# when PROGRAM was not built; starts the session (x11_session) with its folder as $work, where
# the test sends the program's output (program.log). Defines fail MESSAGE, which ends the test:
# it prints the message and the log's start, keeps the screen as it was (in $E2E_KEEP_SCREEN, or
# a new file under /tmp) and says where, and exits 1.
x11_e2e_begin() {
  E2E_NAME=$1
  [ -x "$2" ] || { echo "skipped: $2 was not built"; exit 77; }
  fail() {
    echo "e2e $E2E_NAME: $*" >&2
    sed -n 1,20p "${X11_WORK:-}/program.log" >&2 2>/dev/null || true
    local screen=${E2E_KEEP_SCREEN:-}
    if [ -n "${X11_SERVER_PID:-}" ]; then
      [ -n "$screen" ] || screen=$(mktemp --tmpdir "e2e-$E2E_NAME-XXXXXX.png")
      if x11_shot "$screen" 2>/dev/null; then echo "e2e $E2E_NAME: the screen is kept in $screen" >&2; fi
    fi
    exit 1
  }
  x11_session || fail "no X server started"
  work=$X11_WORK
}

# x11_wait SECONDS COMMAND...: runs COMMAND (quietly) until it succeeds; fails after SECONDS.
x11_wait() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# x11_run PROGRAM...: starts the program in the background (stopped by x11_stop).
x11_run() {
  "$@" &
  X11_PROGRAM_PID=$!
}

# x11_window TITLE_REGEX: the id of the visible window whose title matches (waits up to 20 s).
x11_window() {
  x11_wait 20 xdotool search --onlyvisible --name "$1" || { echo "x11: no window '$1'" >&2; return 1; }
  xdotool search --onlyvisible --name "$1" | head -1
}

# x11_window_sized CLASS_REGEX MIN_HEIGHT MAX_HEIGHT: the id of a visible window of that class
# whose height lies within the bounds (a program's hints, message boxes and main window share
# its class).
x11_window_sized() {
  local id h
  for id in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
    read -r _ _ _ h < <(x11_geometry "$id" 2>/dev/null) || continue
    if ((h >= $2 && h <= $3)); then echo "$id"; return 0; fi
  done
  return 1
}

# x11_origin WINDOW: "x y" of the window's client area on the screen.
x11_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# x11_geometry WINDOW: "x y width height" of the window on the screen.
x11_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                          /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# x11_shot FILE [WxH+X+Y]: the screen (or that part of it) as a PNG.
x11_shot() {
  if [ -n "${2:-}" ]; then import -window root -crop "$2" +repage "$1"; else import -window root "$1"; fi
}

# x11_differing A B [WxH+X+Y]: how many pixels differ between two pictures of one size (within
# that part of them when given).
x11_differing() {
  local area=()
  [ -n "${3:-}" ] && area=(-extract "$3")
  compare -metric AE "${area[@]}" "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true
}

# x11_pixel FILE X Y: the picture's pixel at (X, Y) as "r,g,b" (8 bits each).
x11_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}

# x11_shot_settled WINDOW FILE: the window as a PNG once two captures in a row agree (the
# program has finished painting it); fails after 20 s.
x11_shot_settled() {
  local window=$1 out=$2 last now
  last=$(mktemp --suffix=.png) now=$(mktemp --suffix=.png)
  _x11_settled() {
    import -window "$window" "$now" || return 1
    [ "$(x11_differing "$last" "$now")" = 0 ] && return 0
    mv "$now" "$last"
    return 1
  }
  local status=0
  { import -window "$window" "$last" && x11_wait 20 _x11_settled && cp "$now" "$out"; } || status=$?
  rm -f "$last" "$now"
  ((status == 0)) || echo "x11: window $window does not settle" >&2
  return "$status"
}

# x11_wait_change SECONDS FILE GEOMETRY: waits until that part of the screen differs from FILE.
x11_wait_change() {
  local seconds=$1 before=$2 geometry=$3 now
  now=$(mktemp --suffix=.png)
  _x11_changed() { x11_shot "$now" "$geometry" && [ "$(x11_differing "$before" "$now")" != 0 ]; }
  if x11_wait "$seconds" _x11_changed; then rm -f "$now"; return 0; fi
  rm -f "$now"
  return 1
}
