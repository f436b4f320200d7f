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
# A screen of a desk: the editor opens at 80% of it.
export XVFB_SCREEN=1440x960x24
source scripts/lib/editor-canvas.sh
x11_session
work=$X11_WORK
cp demo/uTobrin.txt "$work/uTobrin.txt"  # a copy: nothing here is saved, but it cannot be

x11_run "$program" "$work/uTobrin.txt" >"$work/editor.log" 2>&1
window=$(x11_window '^uTobrin\.txt.* - HotSpotEditor$')
xdotool windowfocus --sync "$window"
editor_find_picture "$window" "$work/screen.png" 400
xdotool key v mousemove $(editor_at 297 97) click 1   # select a part: its handles and properties
xdotool key p                                  # a polygon being drawn
for point in "40 200" "110 190" "130 240"; do
  xdotool mousemove $(editor_at $point) click 1
done
xdotool mousemove $(editor_at 80 250)
x11_shot_settled "$window" "$out"
echo "wrote $out"
