#!/usr/bin/env bash
# The hot-spot editor end to end under a virtual X server with real X input: opens a form, draws
# a rectangle with R and saves it (the file gains that hot spot), undoes and saves (the file is
# as before), traces a region with W and saves (the file gains a polygon), then opens a corrupt
# file through the open dialog: a message shows and the editor goes on with its map. Last, the
# trace is redone, selected with V and a vertex of it dragged out: the saved outline follows.
# With EDITOR_E2E_SHOTS set to a folder, the screen after the vertex drag is kept there.
#   editor_e2e.sh HOTSPOTEDITOR
set -euo pipefail
editor=${1:?path to HotSpotEditor}
source "$(dirname "$0")/../../scripts/lib/x11.sh"
x11_e2e_begin HotSpotEditor "$editor"

# The form: a window holding one TVistrel over a magenta picture (found on the screen by its
# colour) with a green block, the region to trace, from (90, 40) to (139, 89).
convert -size 160x120 xc:'#FF00FF' -fill '#00A000' -draw 'rectangle 90,40 139,89' BMP3:"$work/picture.bmp"
size=$(stat -c %s "$work/picture.bmp")
{
  printf 'object Form1: TForm\n  Left = 0\n  Top = 0\n  Caption = %s\n' "'e2e'"
  printf '  object Vistrel1: TVistrel\n    Left = 0\n    Top = 0\n    Width = 160\n    Height = 120\n'
  printf '    Picture.Data = {\n'
  { printf '07544269746D6170%08X' "$size" | sed 's/\(..\)\(..\)\(..\)\(..\)$/\4\3\2\1/'
    od -An -v -tx1 "$work/picture.bmp" | tr -d ' \n' | tr a-f A-F; } | fold -w 64 | sed 's/^/      /'
  printf '\n    }\n  end\nend\n'
} >"$work/map.txt"
items() { grep -c '^ *item$' "$work/map.txt" || true; }
[ "$(items)" = 0 ] || fail "the form was not made as meant"

x11_run "$editor" "$work/map.txt" >"$work/program.log" 2>&1
window=$(x11_window '^map\.txt.* - HotSpotEditor$') || fail "the editor did not open map.txt"
xdotool windowfocus --sync "$window"

# Where the picture is on the screen: the bounding box of its magenta.
picture_origin() {
  x11_shot "$work/screen.png" || return 1
  read -r ox oy < <(convert "$work/screen.png" -fill black +opaque '#FF00FF' -trim -format '%X %Y\n' info: |
                    tr -d '+')
  [ -n "${ox:-}" ] && [ "$ox" != 0 -o "$oy" != 0 ]
}
x11_wait 20 picture_origin || fail "the picture is not on the screen"

saved_since() {  # saved_since STAMP: map.txt was written after STAMP
  [ "$(stat -c %Y.%s "$work/map.txt")" != "$1" ] || [ "$(md5sum <"$work/map.txt")" != "$2" ]
}
save() {
  local stamp sum
  stamp=$(stat -c %Y.%s "$work/map.txt") sum=$(md5sum <"$work/map.txt")
  xdotool key ctrl+s
  x11_wait 10 saved_since "$stamp" "$sum" || fail "Ctrl+S did not save ($1)"
}

# A rectangle with R, dragged from picture pixel (10, 10) to (40, 30).
xdotool key r
xdotool mousemove $((ox + 10)) $((oy + 10)) mousedown 1
for step in 1 2 3; do xdotool mousemove $((ox + 10 + step * 10)) $((oy + 10 + step * 20 / 3)); done
xdotool mouseup 1
save "the rectangle"
[ "$(items)" = 1 ] || fail "the saved form has $(items) hot spots, not the rectangle"
for line in 'X = 10' 'Y = 10' 'Width = 30' 'Height = 20'; do
  grep -q "^ *$line\$" "$work/map.txt" || fail "the saved rectangle has no '$line'"
done
cp "$work/map.txt" "$work/with-rectangle.txt"

xdotool key ctrl+z
save "after undo"
[ "$(items)" = 0 ] || fail "after undo the saved form still has $(items) hot spots"

# A trace with W inside the green block.
xdotool key w
xdotool mousemove $((ox + 115)) $((oy + 65)) click 1
save "the trace"
[ "$(items)" = 1 ] || fail "the saved form has $(items) hot spots, not the trace"
grep -q '^ *ShapeType = stPolygon$' "$work/map.txt" || fail "the trace was not saved as a polygon"
# The block spans pixels 90 to 139; the outline may lie up to a pixel outside it.
read -r tx tw < <(awk '/^ *X = / {x=$3} /^ *Width = / {w=$3} END {print x, w}' "$work/map.txt")
((tx >= 89 && tx <= 90 && tw >= 49 && tw <= 51)) || fail "the traced outline spans x $tx width $tw, not the block"

# A corrupt file, opened through the open dialog: a message, and the editor goes on.
printf 'object Form1: TForm\n  object Vistrel1: TVistrel\n    Picture.Data = {\n      07ZZ\n' >"$work/corrupt.txt"
xdotool key ctrl+o
dialog=$(x11_window '^Open a picture or a form$') || fail "Ctrl+O opened no dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$work/corrupt.txt"
xdotool key Return
message() { xdotool search --onlyvisible --name '^HotSpotEditor$' >/dev/null; }
x11_wait 20 message || fail "no message about the corrupt file"
xdotool key Return
gone() { ! message; }
x11_wait 10 gone || fail "the message does not close"
kill -0 "$X11_PROGRAM_PID" 2>/dev/null || fail "the editor ended after the corrupt file"
xdotool search --onlyvisible --name '^map\.txt.* - HotSpotEditor$' >/dev/null || fail "the editor no longer shows map.txt"
xdotool windowfocus --sync "$window"
xdotool key ctrl+z
save "after the corrupt file"
[ "$(items)" = 0 ] || fail "the editor lost its history after the corrupt file"

# The trace back, selected, and its top right vertex dragged 10 pixels right and up.
xdotool key ctrl+y
save "the trace redone"
[ "$(items)" = 1 ] || fail "redo did not bring the trace back"
read -r tx ty tw < <(awk '/^ *X = / {x=$3} /^ *Y = / {y=$3} /^ *Width = / {w=$3} END {print x, y, w}' "$work/map.txt")
xdotool key v
xdotool mousemove $((ox + 115)) $((oy + 65)) click 1
xdotool mousemove $((ox + tx + tw)) $((oy + ty)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((ox + tx + tw + step * 2)) $((oy + ty - step * 2)); done
xdotool mouseup 1
save "the vertex drag"
read -r nx ny nw < <(awk '/^ *X = / {x=$3} /^ *Y = / {y=$3} /^ *Width = / {w=$3} END {print x, y, w}' "$work/map.txt")
((nx == tx && ny == ty - 10 && nx + nw == tx + tw + 10)) ||
  fail "after the vertex drag the outline spans x $nx y $ny width $nw, not the corner 10 pixels out"
x11_shot "$work/vertex.png" || fail "no screenshot after the vertex drag"
[ -z "${EDITOR_E2E_SHOTS:-}" ] || cp "$work/vertex.png" "$EDITOR_E2E_SHOTS/"
echo "e2e HotSpotEditor: rectangle drawn and saved, undone and saved, region traced and saved, corrupt file reported, vertex dragged and saved"
