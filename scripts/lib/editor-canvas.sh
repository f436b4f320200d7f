# Finding the hot-spot editor's canvas on a private Xvfb screen (source after scripts/lib/x11.sh).
# The canvas is the dark grey area; the picture sits 8 pixels into it. Its left edge is where a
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
