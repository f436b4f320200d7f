#!/usr/bin/env bash
# End to end: the built Corvella under Xvfb, driven with real X input (xdotool). Presses
# "Start new quiz", clicks France, closes the message box, and checks in the window's
# screenshots that the score line appeared and France turned lime (right) or purple (missed).
# Usage: corvella_e2e.sh <path to Corvella>. Exits 77 (skipped) when the program was not built.
set -euo pipefail
program=${1:?path to Corvella}
[ -x "$program" ] || { echo "skipped: $program was not built"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; sed -n 1,20p "$work/program.log" 2>/dev/null; cp "$work"/*.png "${E2E_KEEP:-/tmp}/" 2>/dev/null || true; exit 1; }

# A private X server on a free display.
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb "$work" || fail "Xvfb did not start"
pids+=("$XVFB_PID")

QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work "$program" >"$work/program.log" 2>&1 &
pids+=($!)

visible() { xdotool search --onlyvisible --name '^Corvella$' 2>/dev/null || true; }
wait_for() {  # wait_for <what> <command...>: polls the command until it succeeds, 20 s at most
  local what=$1; shift
  for _ in $(seq 400); do "$@" && return 0; sleep 0.05; done
  fail "timed out waiting for $what"
}
shot() { import -window "$window" "$work/$1.png"; }
rgb() {  # rgb <shot> <x> <y>: the pixel as r,g,b
  convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}
differing() {  # differing <shot a> <shot b> <geometry>: pixels that differ in that area
  compare -metric AE -extract "$3" "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}

one_window() { [ "$(visible | wc -l)" -eq 1 ]; }
wait_for "the quiz window" one_window
window=$(visible)
painted() { shot probe && [ "$(rgb probe 300 300)" != "0,0,0" ] && [ "$(rgb probe 4 4)" != "0,0,0" ]; }
wait_for "the first paint" painted
shot before

# Window coordinates: the button at (8, 8) 161 x 25; the map at (8, 95); the score at (80, 512).
score_area=120x25+80+512
france_x=$((8 + 136)) france_y=$((95 + 300))
france_before=$(rgb before $france_x $france_y)

xdotool mousemove --window "$window" 88 20 click 1
score_shown() { shot started && [ "$(differing before started $score_area)" -gt 20 ]; }
wait_for "the score line" score_shown

xdotool mousemove --window "$window" $france_x $france_y click 1
two_windows() { [ "$(visible | wc -l)" -eq 2 ]; }
wait_for "the message box" two_windows
# Its OK button answers Return once the box has the keyboard focus.
close_box() {
  local box
  box=$(visible | grep -vx "$window" | head -1)
  [ -z "$box" ] && return 0
  xdotool windowfocus --sync "$box" key --clearmodifiers Return 2>/dev/null || true
  one_window
}
wait_for "the message box to close" close_box

france_marked() { shot after && case "$(rgb after $france_x $france_y)" in 0,255,0|128,0,128) ;; *) false ;; esac; }
wait_for "France to be marked lime or purple (it is $(rgb after $france_x $france_y 2>/dev/null), was $france_before)" france_marked
[ "$(differing before after 300x30+8+47)" -gt 20 ] || fail "no question is shown"
echo "PASS: started a quiz, answered with France ($(rgb after $france_x $france_y)), closed the message box"
