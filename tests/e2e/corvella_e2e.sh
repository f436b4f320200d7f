#!/usr/bin/env bash
# End to end: the built Corvella under a virtual X server with real X input. Presses "Start new
# quiz", clicks France, closes the message box, and checks on the screen that the score line
# appeared, a question is shown and France turned lime (right) or purple (missed).
#   corvella_e2e.sh CORVELLA. Exits 77 (skipped) when the program was not built.
set -euo pipefail
program=${1:?path to Corvella}
source "$(dirname "$0")/../../scripts/lib/x11.sh"
x11_e2e_begin Corvella "$program"

# Settings from a fresh folder: the credit link's defaults, nothing of the machine's user.
x11_run env XDG_CONFIG_HOME="$work" "$program" >"$work/program.log" 2>&1
x11_window '^Corvella$' >/dev/null || fail "no quiz window"
# The quiz window is the one of the form's size; no message box is open beside it yet.
window=$(x11_window_sized '^Corvella$' 500 1000) || fail "no window of the quiz's size"
message() { x11_window_sized '^Corvella$' 41 300; }
! message >/dev/null || fail "a message box is open at the start"
read -r wx wy < <(x11_origin "$window")
# Window coordinates: the button at (8, 8) 161 x 25, the question at (8, 47), the map at (8, 95)
# with a point of France at (136, 300) on it, the score at (80, 512).
screen="416x568+$wx+$wy"
france_x=$((8 + 136)) france_y=$((95 + 300))
shot() { x11_shot "$work/$1.png" "$screen"; }
painted() { shot probe && [ "$(x11_pixel "$work/probe.png" 300 300)" != "0,0,0" ] && [ "$(x11_pixel "$work/probe.png" 4 4)" != "0,0,0" ]; }
x11_wait 20 painted || fail "the window is not painted"
shot before
france_before=$(x11_pixel "$work/before.png" $france_x $france_y)

xdotool mousemove $((wx + 88)) $((wy + 20)) click 1
score_shown() { shot started && [ "$(x11_differing "$work/before.png" "$work/started.png" 120x25+80+512)" -gt 20 ]; }
x11_wait 20 score_shown || fail "no score line after pressing the start button"

xdotool mousemove $((wx + france_x)) $((wy + france_y)) click 1
x11_wait 20 message || fail "clicking France opens no message box"
# Its OK button answers Return once the box has the keyboard focus.
close_box() {
  local box
  box=$(message) || return 0
  xdotool windowfocus --sync "$box" key --clearmodifiers Return 2>/dev/null || true
  ! message
}
x11_wait 20 close_box || fail "the message box does not close"

france_marked() { shot after && case "$(x11_pixel "$work/after.png" $france_x $france_y)" in 0,255,0|128,0,128) ;; *) false ;; esac; }
x11_wait 20 france_marked ||
  fail "France is not marked lime or purple (it is $(x11_pixel "$work/after.png" $france_x $france_y), was $france_before)"
[ "$(x11_differing "$work/before.png" "$work/after.png" 300x30+8+47)" -gt 20 ] || fail "no question is shown"
echo "e2e Corvella: started a quiz, answered with France ($(x11_pixel "$work/after.png" $france_x $france_y)), closed the message box"
