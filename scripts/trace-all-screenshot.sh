#!/usr/bin/env bash
# Makes docs/trace-all.png: a colour-coded map (flat fills, frontier lines of 1 px, an island,
# a lake) and its colour table turned into a form by `hotspotmap trace-all`, opened in the
# hot-spot editor under Xvfb with one region selected.
# Usage: trace-all-screenshot.sh [output png] [build folder: skips set-up and build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/trace-all.png}
build=${2:-}
cd "$root"
if [ -z "$build" ]; then
  bash scripts/setup.sh
  bash scripts/build.sh build >/dev/null
  build=build
fi
source scripts/lib/x11.sh
# A screen of a desk: the editor opens at 80% of it.
export XVFB_SCREEN=1440x960x24
source scripts/lib/editor-canvas.sh
x11_session
work=$X11_WORK

# The map: five countries, a lake in the first, an island of the second, blue sea around.
convert -size 420x300 xc:'#3c64b4' +antialias -stroke black -strokewidth 1 \
  -fill '#e69696' -draw 'polygon 40,60 160,40 200,120 150,170 60,150' \
  -fill '#96dc96' -draw 'polygon 160,40 300,50 320,110 200,120' \
  -fill '#f0e678' -draw 'polygon 200,120 320,110 360,200 250,250 150,170' \
  -fill '#be96f0' -draw 'polygon 60,150 150,170 250,250 120,270 50,220' \
  -fill '#78dce6' -draw 'polygon 300,50 380,60 390,150 360,200 320,110' \
  -fill '#96dc96' -draw 'ellipse 380,250 18,12 0,360' \
  -fill '#3c64b4' -draw 'ellipse 100,100 14,9 0,360' \
  "$work/map.png"
cat > "$work/countries.csv" <<'CSV'
name,colour,hint
Rosmar,#e69696,Rosmar (the lake is not part of it)
Verdal,#96dc96,"Verdal, with its island"
Ambrel,#f0e678,Ambrel
Lavont,#be96f0,Lavont
Celan,#78dce6,Celan
CSV
"$build/tools/hotspotmap/hotspotmap" trace-all "$work/map.png" --colours "$work/countries.csv" -o "$work/map.txt"

x11_run "$build/editor/HotSpotEditor" "$work/map.txt" >"$work/editor.log" 2>&1
window=$(x11_window '^map\.txt.* - HotSpotEditor$')
xdotool windowfocus --sync "$window"
editor_find_picture "$window" "$work/screen.png" 420
xdotool key v mousemove $(editor_at 250 80) click 1   # select Verdal: both its parts
xdotool mousemove $(editor_at 300 190)
x11_shot_settled "$window" "$out"
echo "wrote $out"
