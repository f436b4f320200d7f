#!/usr/bin/env bash
# hotspotmap import-svg and export-svg: outputs, messages and exit statuses, case by case.
set -u
hotspotmap=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > drawing.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40" viewBox="0 0 30 20">
  <rect id="block" x="5" y="2" width="10" height="5" fill="#00f"><title>The block</title></rect>
  <g id="dots"><circle cx="22" cy="10" r="4"/><circle cx="22" cy="17" r="2"/></g>
  <rect x="0" y="0" width="2" height="2"/>
  <polyline id="open" points="1,15 8,15 8,19"/>
</svg>
SVG
printf '<svg xmlns="http://www.w3.org/2000/svg">\n<rect id="r">\n</svg>\n' > malformed.svg
printf '<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9">\n<path id="p" d="M 0 0 L x"/></svg>\n' > badpath.svg
convert -size 120x80 xc:white picture.png
printf 'not a picture' > broken.png

source "$here/expect.sh"

# import-svg: one hot spot per shape or group with an id; the drawing itself is the picture.
expect 0 "drawing.svg: <polyline id=\"open\"> at line 5: encloses no area, left out" -- import-svg drawing.svg -o form.txt
[ "$(grep -c '^      item$' form.txt)" -eq 2 ] || fail "import-svg wrote $(grep -c '^      item$' form.txt) hot spots"
grep -qF "Name = 'block'" form.txt && grep -qF "Hint = 'The block'" form.txt || fail "id and title did not become name and hint"
grep -qF "Name = 'dots'" form.txt || fail "the group did not become a hot spot"
grep -qF "ClientWidth = 60" form.txt && grep -qF "ClientHeight = 40" form.txt || fail "the window is not the drawing's size"
expect 0 "" -- export-svg form.txt -o exported.svg
grep -qF '<path id="block"' exported.svg && grep -qF '<title>The block</title>' exported.svg || fail "export-svg: $(cat exported.svg)"
grep -qF 'xlink:href="data:image/png;base64,' exported.svg || fail "export-svg did not embed the picture"
expect 0 "" -- import-svg exported.svg -o again.txt
! grep -q "hotspotmap:" err || fail "importing an export warned: $(cat err)"
cmp -s form.txt again.txt || fail "import of the export differs from the first import: $(diff form.txt again.txt | head)"
expect 0 "" -- export-svg form.txt
cmp -s out exported.svg || fail "export-svg to standard output differs from -o"

# --picture: the viewBox fitted to the picture, which becomes the form's.
expect 0 "" -- import-svg drawing.svg --picture picture.png --max-error 0.25 -o fitted.txt
grep -qF "ClientWidth = 120" fitted.txt || fail "the picture did not set the window's size"

# Failures: nothing written, the file and the element named.
expect 1 "malformed.svg: line 4: not well-formed XML" -- import-svg malformed.svg -o none.txt
expect 1 "badpath.svg: <path id=\"p\"> at line 2:" -- import-svg badpath.svg -o none.txt
expect 1 "missing.svg" -- import-svg missing.svg -o none.txt
expect 1 "broken.png" -- import-svg drawing.svg --picture broken.png -o none.txt
expect 2 "import-svg needs -o" -- import-svg drawing.svg
expect 2 "--max-error takes a number from 0.01 to 1000" -- import-svg drawing.svg --max-error 0 -o none.txt
expect 1 "broken.png" -- export-svg broken.png -o none.svg
[ ! -e none.txt ] && [ ! -e none.svg ] || fail "a failed command wrote its output"
"$hotspotmap" --help | grep -q "hotspotmap import-svg DRAWING.svg" || fail "--help does not show import-svg"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "hotspotmap svg: all cases pass"
