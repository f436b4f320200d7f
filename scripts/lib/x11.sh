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

x11_stop() {
  local pid
  for pid in ${X11_PROGRAM_PID:-} ${X11_SERVER_PID:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${X11_WORK:-}" ] && rm -rf "$X11_WORK"
  X11_PROGRAM_PID= X11_SERVER_PID= X11_WORK=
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

# x11_wait_change SECONDS FILE GEOMETRY: waits until that part of the screen differs from FILE.
x11_wait_change() {
  local seconds=$1 before=$2 geometry=$3 now
  now=$(mktemp --suffix=.png)
  _x11_changed() { x11_shot "$now" "$geometry" && [ "$(x11_differing "$before" "$now")" != 0 ]; }
  if x11_wait "$seconds" _x11_changed; then rm -f "$now"; return 0; fi
  rm -f "$now"
  return 1
}
