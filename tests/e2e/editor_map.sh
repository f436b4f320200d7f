# What the editor's end-to-end scripts share: the map they edit and how they find and save it.
# Source it after x11_e2e_begin (it uses $work and fail).

# editor_map_form PICTURE: writes $work/map.txt, a window holding one TVistrel over PICTURE (a
# 160 x 120 BMP whose magenta background shows where the picture is on the screen).
editor_map_form() {
  local size
  size=$(stat -c %s "$1")
  {
    printf 'object Form1: TForm\n  Left = 0\n  Top = 0\n  Caption = %s\n' "'e2e'"
    printf '  object Vistrel1: TVistrel\n    Left = 0\n    Top = 0\n    Width = 160\n    Height = 120\n'
    printf '    Picture.Data = {\n'
    { printf '07544269746D6170%08X' "$size" | sed 's/\(..\)\(..\)\(..\)\(..\)$/\4\3\2\1/'
      od -An -v -tx1 "$1" | tr -d ' \n' | tr a-f A-F; } | fold -w 64 | sed 's/^/      /'
    printf '\n    }\n  end\nend\n'
  } >"$work/map.txt"
}

# items: how many hot spots $work/map.txt holds.
items() { grep -c '^ *item$' "$work/map.txt" || true; }

# picture_origin: sets ox, oy to where the picture is on the screen (its magenta's bounding box).
picture_origin() {
  x11_shot "$work/screen.png" || return 1
  read -r ox oy < <(convert "$work/screen.png" -fill black +opaque '#FF00FF' -trim -format '%X %Y\n' info: |
                    tr -d '+')
  [ -n "${ox:-}" ] && [ "$ox" != 0 -o "$oy" != 0 ]
}

saved_since() {  # saved_since STAMP SUM: map.txt was written after STAMP
  [ "$(stat -c %Y.%s "$work/map.txt")" != "$1" ] || [ "$(md5sum <"$work/map.txt")" != "$2" ]
}

# save WHAT: Ctrl+S, and waits until map.txt has been written.
save() {
  local stamp sum
  stamp=$(stat -c %Y.%s "$work/map.txt") sum=$(md5sum <"$work/map.txt")
  xdotool key ctrl+s
  x11_wait 10 saved_since "$stamp" "$sum" || fail "Ctrl+S did not save ($1)"
}
