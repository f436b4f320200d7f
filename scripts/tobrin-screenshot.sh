#!/usr/bin/env bash
# Makes docs/tobrin.png: the demo under a virtual X server with the pointer resting on the PCI
# slots, which show their highlight, their hint and their description in the status panel.
#   tobrin-screenshot.sh [TOBRIN [OUT.png]]   (defaults: build/demo/Tobrin, docs/tobrin.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tobrin=${1:-$root/build/demo/Tobrin}
out=${2:-$root/docs/tobrin.png}
source "$root/scripts/lib/x11.sh"
x11_session
work=$X11_WORK

x11_run "$tobrin"
window=$(x11_window '^Vistrel demo $')
read -r wx wy ww wh < <(x11_geometry "$window")
xdotool windowfocus --sync "$window"  # hints show for the active window
xdotool mousemove "$((wx + 200))" "$((wy + 320))"
part="94x115+$((wx + 8 + 74))+$((wy + 24 + 61))"  # the PCI slots' box on the screen
painted() {  # the photograph is on the screen: the part's box holds many colours
  x11_shot "$work/plain.png" "$part" && (($(convert "$work/plain.png" -format %k info:) > 100))
}
x11_wait 20 painted || { echo "the window was not painted" >&2; exit 1; }
xdotool mousemove "$((wx + 8 + 121))" "$((wy + 24 + 100))"
x11_wait_change 10 "$work/plain.png" "$part" || { echo "no highlight appeared" >&2; exit 1; }
x11_wait 10 x11_window_sized '^Tobrin$' 1 40 || { echo "no hint appeared" >&2; exit 1; }
x11_shot "$out" "${ww}x${wh}+$wx+$wy"
echo "wrote $out"
