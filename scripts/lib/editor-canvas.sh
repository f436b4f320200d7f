# Finding the hot-spot editor's canvas on a private Xvfb screen (source after scripts/lib/x11.sh).
# The canvas is the dark grey area; the picture sits in it, at least 8 pixels in. Its left edge is where a
# long grey run starts on a row near the window's bottom; its top, where one starts down the
# grey margin left of the picture.

# editor_gray_run_start SCREEN GEOMETRY: offset of the first run of 40 grey pixels along that line
editor_gray_run_start() {
  convert "$1" -crop "$2" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 { g = ($0 ~ /#404040/); if (g) { if (!run++) start = n } else run = 0;
                               if (run == 40) { print start; exit } ; n++ }'
}

# editor_canvas_origin WINDOW SCREEN: sets cx, cy to the canvas's top left in the window (a
# capture of it in SCREEN); fails while the window does not show it yet.
editor_canvas_origin() {
  x11_shot "$2" || return 1
  read -r _ _ ww wh < <(x11_geometry "$1")
  cx=$(editor_gray_run_start "$2" "${ww}x1+0+$((wh - 40))")
  [ -n "$cx" ] || return 1
  cy=$(editor_gray_run_start "$2" "1x${wh}+$((cx + 2))+0")
  [ -n "$cy" ]
}

# editor_picture_box WINDOW SCREEN: sets px, py (the picture's top left in the window) and pw
# (its width on the screen) from the canvas, once editor_canvas_origin has set cx and cy: the
# part of the grey area that is not grey. Outlines may stand a pixel or two beyond the picture.
editor_picture_box() {
  local right
  right=$(convert "$2" -crop "${ww}x1+$((cx + 40))+$((wh - 40))" +repage -depth 8 txt:- |
          awk -F'[,:() ]+' 'NR > 1 && $0 !~ /#404040/ { print n; exit } NR > 1 { n++ }')
  [ -n "$right" ] || return 1
  read -r px py pw < <(convert "$2" -crop "$((right + 40))x$((wh - 40 - cy))+${cx}+${cy}" +repage \
                       -bordercolor '#404040' -border 1 -trim -format '%X %Y %w\n' info: | tr -d '+')
  px=$((px + cx - 1)) py=$((py + cy - 1))
  [ -n "$pw" ]
}

# editor_find_picture WINDOW SCREEN WIDTH: waits for the canvas and the picture in it (WIDTH
# picture pixels wide), for editor_at to place picture points on the screen.
editor_find_picture() {
  x11_wait 20 editor_canvas_origin "$1" "$2" && x11_wait 10 editor_picture_box "$1" "$2" && picture_width=$3
}

# editor_at X Y: the screen point of picture point X,Y: the picture box's origin plus the point
# at the canvas's zoom.
editor_at() { echo $((px + $1 * pw / picture_width)) $((py + $2 * pw / picture_width)); }
