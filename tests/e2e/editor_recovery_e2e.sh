#!/usr/bin/env bash
# The hot-spot editor end to end under a virtual X server with real X input, on a map of one
# country in two parts: traces both parts with W, joins them with Ctrl+J, copies the joined hot
# spot and pastes it through the X clipboard, saves, and checks the file; reopens the file and
# joins the two again; then edits without saving, kills the editor (kill -9) once its recovery
# copy is written, starts it again, recovers the edit and saves it; at last closes the window,
# which ends the program.
#   editor_recovery_e2e.sh HOTSPOTEDITOR
set -euo pipefail
editor=${1:?path to HotSpotEditor}
source "$(dirname "$0")/../../scripts/lib/x11.sh"
source "$(dirname "$0")/editor_map.sh"
x11_e2e_begin HotSpotEditorRecovery "$editor"

# Recovery copies go to this test's own data folder.
export XDG_DATA_HOME=$work/data
recovery=$XDG_DATA_HOME/Vistrel/HotSpotEditor/recovery

# A magenta picture (found on the screen by its colour) with one green country in two parts:
# (20, 20)-(49, 49) and the island (100, 60)-(129, 89).
convert -size 160x120 xc:'#FF00FF' -fill '#00A000' -draw 'rectangle 20,20 49,49' \
        -draw 'rectangle 100,60 129,89' BMP3:"$work/picture.bmp"
editor_map_form "$work/picture.bmp"

start_editor() {
  x11_run "$editor" --recovery-seconds 1 "$work/map.txt" >>"$work/program.log" 2>&1
}
start_editor
window=$(x11_window '^map\.txt.* - HotSpotEditor$') || fail "the editor did not open map.txt"
xdotool windowfocus --sync "$window"

x11_wait 20 picture_origin || fail "the picture is not on the screen"

# The IDs of the saved hot spots, in list order.
ids() { awk '/^ *ID = / {print $3}' "$work/map.txt" | tr '\n' ' '; }

# Both parts traced, joined, copied and pasted.
xdotool key w
xdotool mousemove $((ox + 35)) $((oy + 35)) click 1
xdotool mousemove $((ox + 115)) $((oy + 75)) click 1
xdotool key ctrl+a ctrl+j
xdotool key ctrl+c ctrl+v
save "the joined country and its copy"
[ "$(items)" = 2 ] || fail "the saved form has $(items) hot spots, not the joined one and its copy"
[ "$(ids)" = "1 2 " ] || fail "the joined hot spot and its copy have IDs $(ids), not 1 and 2"
grep -q '^ *Clipped = True$' "$work/map.txt" || fail "the joined hot spot is not Clipped"
# Each joined outline spans both parts: from x 19 or 20 to 130 or so.
read -r jx jw < <(awk '/^ *item$/ {in_item=1} in_item && /^ *X = / {x=$3}
                       in_item && /^ *Width = / {print x, $3; exit}' "$work/map.txt")
((jx >= 19 && jx <= 20 && jw >= 109 && jw <= 111)) || fail "the joined outline spans x $jx width $jw, not both parts"

# Reopened: the two hot spots are read back and join again.
kill "$X11_PROGRAM_PID"; wait "$X11_PROGRAM_PID" 2>/dev/null || true
start_editor
window=$(x11_window '^map\.txt.* - HotSpotEditor$') || fail "the editor did not reopen map.txt"
xdotool windowfocus --sync "$window"
xdotool key ctrl+a ctrl+j
save "the two joined after reopening"
[ "$(items)" = 1 ] || fail "after reopening, the two did not join ($(items) hot spots saved)"

# An edit left unsaved, its recovery copy written, and the editor killed.
xdotool key r
xdotool mousemove $((ox + 60)) $((oy + 5)) mousedown 1
for step in 1 2 3; do xdotool mousemove $((ox + 60 + step * 10)) $((oy + 5 + step * 5)); done
xdotool mouseup 1
copy_written() { compgen -G "$recovery/*.map" >/dev/null && grep -q 'X = 60' "$recovery"/*.map; }
x11_wait 10 copy_written || fail "no recovery copy with the rectangle in $recovery"
kill -9 "$X11_PROGRAM_PID"; wait "$X11_PROGRAM_PID" 2>/dev/null || true
[ "$(items)" = 1 ] || fail "the killed editor's edit reached the map file"

# Started again: the copy is offered; Return recovers it; saved, the map has the rectangle.
start_editor
box=$(x11_window '^HotSpotEditor$') || fail "the recovery copy was not offered"
xdotool windowfocus --sync "$box"
xdotool key Return
window=$(x11_window '^map\.txt\*? - HotSpotEditor$') || fail "the recovered map is not shown"
xdotool windowfocus --sync "$window"
save "the recovered edit"
[ "$(items)" = 2 ] || fail "the recovered edit was not saved ($(items) hot spots)"
grep -q '^ *X = 60$' "$work/map.txt" || fail "the saved map has no recovered rectangle at x 60"
gone() { ! compgen -G "$recovery/*.map" >/dev/null; }
x11_wait 10 gone || fail "the recovery copy stayed after saving"

# Closing the window ends the program.
xdotool key ctrl+q
ended() { ! kill -0 "$X11_PROGRAM_PID" 2>/dev/null; }
x11_wait 10 ended || fail "the editor is still running after its window closed"
status=0
wait "$X11_PROGRAM_PID" || status=$?
X11_PROGRAM_PID=
[ "$status" = 0 ] || fail "the editor ended with status $status after its window closed"
echo "e2e HotSpotEditorRecovery: parts traced, joined, copied, pasted, saved, reopened and joined; an unsaved edit recovered after kill -9 and saved; closing ended the program"
