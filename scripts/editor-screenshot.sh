#!/usr/bin/env bash
# Makes docs/editor.png: the hot-spot editor under Xvfb with the demo's form open, one part
# selected (its handles and properties shown) and a region being traced beside it.
# Usage: editor-screenshot.sh [output png] [HotSpotEditor binary: skips set-up and build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/editor.png}
program=${2:-}
cd "$root"
if [ -z "$program" ]; then
  bash scripts/setup.sh
  bash scripts/build.sh build >/dev/null
  program=build/editor/HotSpotEditor
fi
source scripts/lib/x11.sh
x11_session
work=$X11_WORK
cp demo/uTobrin.txt "$work/uTobrin.txt"  # a copy: nothing here is saved, but it cannot be

x11_run "$program" "$work/uTobrin.txt" >"$work/editor.log" 2>&1
window=$(x11_window '^uTobrin\.txt.* - HotSpotEditor$')
xdotool windowfocus --sync "$window"
# The canvas is the dark grey area; the picture sits 8 pixels into it. Its left edge is where a
# long grey run starts on a row near the window's bottom; its top, where one starts down the
# grey margin left of the picture.
gray_run_start() {  # gray_run_start GEOMETRY: offset of the first run of 40 grey pixels along that line
  convert "$work/screen.png" -crop "$1" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 { g = ($0 ~ /#404040/); if (g) { if (!run++) start = n } else run = 0;
                               if (run == 40) { print start; exit } ; n++ }'
}
canvas_origin() {
  x11_shot "$work/screen.png" || return 1
  read -r _ _ ww wh < <(x11_geometry "$window")
  cx=$(gray_run_start "${ww}x1+0+$((wh - 40))")
  [ -n "$cx" ] || return 1
  cy=$(gray_run_start "1x${wh}+$((cx + 2))+0")
  [ -n "$cy" ]
}
x11_wait 20 canvas_origin
px=$((cx + 8)) py=$((cy + 8))
xdotool key v mousemove $((px + 297)) $((py + 97)) click 1   # select a part
xdotool key p                                               # a polygon being drawn
for point in "40 200" "110 190" "130 240"; do
  read -r x y <<<"$point"
  xdotool mousemove $((px + x)) $((py + y)) click 1
done
xdotool mousemove $((px + 80)) $((py + 250))
x11_shot_settled "$window" "$out"
echo "wrote $out"
