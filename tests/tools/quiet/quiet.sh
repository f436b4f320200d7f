#!/usr/bin/env bash
# Each tool run as on a build server: no desktop session, no display. Standard error holds only
# what the tool itself says (lines starting with its name, its usage), nothing from the
# libraries under it.
set -u
formconv=$1
hotspotmap=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 60x40 xc:white -fill 'rgb(0,0,255)' -draw 'rectangle 10,5 29,14' picture.png
cat > map.html <<'HTML'
<map name=m><area shape=rect coords="10,5,29,14" alt=Block href=block.html></map>
HTML
printf 'TPF0\x06TForm1\x05Fo' > truncated.bin

"$formconv" --help > formconv.usage
"$hotspotmap" --help > hotspotmap.usage

failures=0
# run TOOL-NAME EXIT -- COMMAND...: the exit status, and every line of standard error the tool's own.
run() {
  local name=$1 code=$2; shift 3
  env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" > out 2> err < /dev/null
  local got=$?
  if [ "$got" -ne "$code" ]; then
    echo "FAIL: $* -> exit $got (expected $code), stderr: $(cat err)"
    failures=$((failures + 1))
  fi
  local foreign
  foreign=$(grep -v "^$name: " err | grep -vxF -f "$name.usage")
  if [ -n "$foreign" ]; then
    echo "FAIL: $* printed what is not its own: $foreign"
    failures=$((failures + 1))
  fi
}

run hotspotmap 0 -- "$hotspotmap" --help
run hotspotmap 0 -- "$hotspotmap" import-html map.html --picture picture.png -o form.txt
run hotspotmap 0 -- "$hotspotmap" export-html form.txt -o map-again.html
run hotspotmap 0 -- "$hotspotmap" export-html form.txt
run hotspotmap 0 -- "$hotspotmap" trace picture.png --at 15,8
run hotspotmap 1 -- "$hotspotmap" trace missing.png --at 1,1
run hotspotmap 2 -- "$hotspotmap" draw picture.png
run formconv 0 -- "$formconv" form.txt -o form.bin
run formconv 0 -- "$formconv" form.bin
run formconv 1 -- "$formconv" truncated.bin
# A tool's own message still reaches standard error.
grep -q "^formconv: truncated.bin: " err || { echo "FAIL: formconv's own error was lost: $(cat err)"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "tools: quiet without a desktop"
exit "$failures"
