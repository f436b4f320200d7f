#!/usr/bin/env bash
# The demo end to end under a virtual X server with real X input: pointing at a part shows its
# highlight on the screen exactly as the control draws it, and then its hint; clicking the part
# opens its message while the part is shown plain; once the message is closed the highlight is
# back.
#   tobrin_e2e.sh TOBRIN TOBRIN_SNAPSHOT
set -euo pipefail
tobrin=${1:?path to Tobrin} snapshot=${2:?path to tobrin_snapshot}
source "$(dirname "$0")/../../scripts/lib/x11.sh"
x11_e2e_begin Tobrin "$tobrin"

# A point on "SLOT 1 CPU connector", in photograph pixels, and what the photograph control
# shows with the pointer off every part and on that point (drawn offscreen).
at_x=297 at_y=97
QT_QPA_PLATFORM=offscreen "$snapshot" -1 -1 "$work/plain.png"
QT_QPA_PLATFORM=offscreen "$snapshot" "$at_x" "$at_y" "$work/hover.png"
[ "$(x11_differing "$work/plain.png" "$work/hover.png")" -gt 1000 ] || fail "the highlight changes too little to be seen"

x11_run "$tobrin" >"$work/program.log" 2>&1
window=$(x11_window '^Vistrel demo $') || fail "no demo window"
read -r wx wy < <(x11_origin "$window")
px=$((wx + 8)) py=$((wy + 24))  # the photograph control's place in the window
photo="400x265+$px+$py"
shows() {  # shows REFERENCE: the photograph on the screen is that picture, pixel for pixel
  x11_shot "$work/screen.png" "$photo" && [ "$(x11_differing "$1" "$work/screen.png")" = 0 ]
}
part_shows() {  # part_shows REFERENCE WINDOW: the same within the part's box, where WINDOW does not cover it
  local box="185x21+205+87" cover
  read -r mx my mw mh < <(x11_geometry "$2")
  cover="rectangle $((mx - px)),$((my - py)) $((mx - px + mw - 1)),$((my - py + mh - 1))"
  convert "$1" -fill black -draw "$cover" -crop "$box" +repage "$work/part-ref.png"
  x11_shot "$work/screen.png" "$photo" &&
    convert "$work/screen.png" -fill black -draw "$cover" -crop "$box" +repage "$work/part.png" &&
    [ "$(x11_differing "$work/part-ref.png" "$work/part.png")" = 0 ]
}
uncovered() {  # uncovered WINDOW: how many pixels of the part's box WINDOW leaves free
  read -r mx my mw mh < <(x11_geometry "$1")
  local l=$((px + 205)) t=$((py + 87)) r=$((px + 390)) b=$((py + 108))
  local w=$(( (r < mx + mw ? r : mx + mw) - (l > mx ? l : mx) ))
  local h=$(( (b < my + mh ? b : my + mh) - (t > my ? t : my) ))
  ((w < 0)) && w=0
  ((h < 0)) && h=0
  echo $((185 * 21 - w * h))
}

xdotool windowfocus --sync "$window"  # hints show for the active window
xdotool mousemove "$((px + 200))" "$((py + 300))"  # on the status panel, off the photograph
x11_wait 20 shows "$work/plain.png" || fail "the photograph is not on the screen as drawn"

xdotool mousemove "$((px + at_x))" "$((py + at_y))"
x11_wait 10 shows "$work/hover.png" || fail "pointing at the part does not show its highlight"

# The hint: a small window of the program's, under the pointer.
x11_wait 10 x11_window_sized '^Tobrin$' 1 40 || fail "no hint shows over the part"

xdotool click 1
x11_wait 10 x11_window_sized '^Tobrin$' 41 200 || fail "clicking the part opens no message"
message=$(x11_window_sized '^Tobrin$' 41 200)
(($(uncovered "$message") >= 500)) || fail "the message covers the part; nothing to see"
x11_wait 10 part_shows "$work/plain.png" "$message" || fail "the part is not plain while its message is open"

xdotool key Return
closed() { ! x11_window_sized '^Tobrin$' 41 200; }
x11_wait 10 closed || fail "the message does not close"
x11_wait 10 shows "$work/hover.png" || fail "the highlight is not back once the message is closed"
echo "e2e Tobrin: highlight and hint shown, message opened with the part plain, highlight back after it"
