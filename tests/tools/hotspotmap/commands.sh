#!/usr/bin/env bash
# hotspotmap's commands: outputs, messages and exit statuses, case by case.
set -u
hotspotmap=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A 60 x 40 picture: a blue 20 x 10 block at 10,5 on white.
convert -size 60x40 xc:white -fill 'rgb(0,0,255)' -draw 'rectangle 10,5 29,14' picture.png
printf 'not a picture' > broken.png
cat > map.html <<'HTML'
<HTML><BODY><IMG SRC=picture.png USEMAP=#m>
<MAP NAME=m>
<AREA SHAPE=RECT COORDS="10,5,29,14" ALT=Block TITLE="The block" HREF=block.html>
<AREA SHAPE=circle COORDS="45, 20, 8" ALT=Dot HREF=dot.html>
<AREA SHAPE=star COORDS=1,2,3,4>
<area shape=poly coords="0,30 10,30 5,39" alt=Tri>
</MAP>
HTML
printf '<p>no map at all</p>\n' > nomap.html

source "$here/expect.sh"

# trace: the block's outline (grown where the hit test leaves edge pixels out), four corners.
expect 0 "" -- trace picture.png --at 15,8
tr ' ' '\n' < out | awk -F, 'NF != 2 || $1 < 9 || $1 > 30 || $2 < 5 || $2 > 15 { bad = 1 }
  END { exit (bad || NR != 4) }' || fail "trace printed '$(cat out)'"
expect 0 "" -- trace picture.png --at 0,0 --tolerance 0 --max-error 2
grep -qE '^(-?[0-9]+,-?[0-9]+ )+-?[0-9]+,-?[0-9]+$' out || fail "trace of the white printed '$(cat out)'"
expect 1 "nothing to trace at 60,0" -- trace picture.png --at 60,0
expect 1 "broken.png: not a picture" -- trace broken.png --at 1,1
expect 1 "missing.png" -- trace missing.png --at 1,1
expect 2 "trace needs --at" -- trace picture.png
expect 2 "--at takes X,Y" -- trace picture.png --at 5
expect 2 "--tolerance takes a number from 0 to 255" -- trace picture.png --at 1,1 --tolerance 300
expect 2 "unknown option --size" -- trace picture.png --at 1,1 --size 3
expect 2 "unknown command draw" -- draw picture.png
expect 2 "no command" --
"$hotspotmap" --help | grep -q "Usage: hotspotmap trace" || fail "--help prints no usage"

# import-html: one hot spot per readable area, the skipped one named by its line, links counted.
expect 0 "map.html: line 5: <area> skipped" -- import-html map.html --picture picture.png -o form.txt
grep -qF "dropped 2 links" err || fail "import-html did not count the dropped links: $(cat err)"
[ "$(grep -c '^      item$' form.txt)" -eq 3 ] || fail "import-html wrote $(grep -c '^      item$' form.txt) hot spots"
grep -qF "Hint = 'The block'" form.txt || fail "title did not become the hint"
grep -qF "Name = 'Dot'" form.txt && grep -qF "Hint = 'Dot'" form.txt || fail "alt did not become name and hint"
head -1 form.txt | grep -qF "object Form1: TForm" || fail "import-html did not write a window form"
expect 2 "nomap.html: the HTML has no <map>" -- import-html nomap.html --picture picture.png -o none.txt
expect 2 "no <map> named other" -- import-html map.html --picture picture.png --map other -o none.txt
expect 1 "broken.png" -- import-html map.html --picture broken.png -o none.txt
expect 2 "import-html needs -o" -- import-html map.html --picture picture.png
# An area no look can take would make a form that does not open again: refused, named.
printf '<map name="m"><area shape="rect" coords="0,0,90000,90000" alt="Huge"></map>\n' > huge.html
expect 1 "too large: hot spot 0 (Huge)" -- import-html huge.html --picture picture.png -o none.txt
[ ! -e none.txt ] || fail "a failed import wrote its output"

# export-html: a page, its picture beside it, areas a hair inside the pixel borders the control
# answers at (the block hits 10..29 x 5..14); import-html of the export answers the same.
expect 0 "" -- export-html form.txt -o exported.html
grep -qF '<!DOCTYPE html>' exported.html && grep -qF '<meta charset="utf-8">' exported.html &&
  grep -qF '<title>form</title>' exported.html || fail "export-html wrote no complete page: $(head -5 exported.html)"
grep -qF '<img src="exported.png" usemap="#Vistrel1" width="60" height="40"' exported.html || fail "export-html img: $(grep '<img' exported.html)"
grep -qF 'shape="rect" coords="9.99,4.99,29.99,14.99" href="#Block" alt="Block" title="The block"' exported.html ||
  fail "export-html rect: $(cat exported.html)"
[ "$(grep -c '<area ' exported.html)" -eq "$(grep -c '<area .* href="#' exported.html)" ] || fail "an area has no href"
[ "$(identify -format '%m %wx%h' exported.png)" = "PNG 60x40" ] || fail "export-html wrote no 60x40 picture beside the page"
expect 0 "" -- import-html exported.html --picture picture.png -o again.txt
! grep -q "hotspotmap:" err || fail "importing an export warned: $(cat err)"
expect 0 "" -- export-html form.txt --picture shot.png --title Map -o first.html
expect 0 "" -- export-html again.txt --picture shot.png --title Map -o second.html
cmp -s first.html second.html || fail "import of the export answers elsewhere: $(diff first.html second.html)"
expect 0 "" -- export-html form.txt --picture shot.png --title Map
cmp -s out first.html || fail "export-html to standard output differs from -o"
expect 0 "" -- export-html form.txt --fragment -o fragment.html
head -1 fragment.html | grep -q '^<img ' && ! grep -q 'DOCTYPE' fragment.html || fail "--fragment wrote more than the fragment"
# A pipe (or a device such as /dev/null) is written through, not replaced by a file.
mkfifo pipe
timeout 20 cat pipe > piped &
expect 0 "" -- export-html form.txt --picture shot.png --title Map -o pipe
wait
{ [ -p pipe ] && cmp -s piped first.html; } || fail "a named pipe was not written through"
expect 1 "broken.png" -- export-html broken.png -o none.html
[ ! -e none.html ] && [ ! -e none.png ] || fail "a failed export wrote its output"

# export-picture: the picture as the control shows it; a format Qt cannot write is refused.
expect 0 "" -- export-picture form.txt -o alone.png
cmp -s alone.png exported.png || fail "export-picture differs from the page's picture"
expect 1 "cannot write a picture of type 'xyz'" -- export-picture form.txt -o alone.xyz
[ ! -e alone.xyz ] || fail "a refused picture was written"
expect 2 "export-picture needs -o" -- export-picture form.txt

# export-web: one file, the picture inside, one focusable element per hot spot, no script from
# elsewhere.
expect 0 "" -- export-web form.txt -o web.html
grep -qF '<!DOCTYPE html>' web.html && grep -qF 'src="data:image/png;base64,' web.html || fail "export-web page: $(head -c 300 web.html)"
[ "$(grep -c '<path d="M.* tabindex="0" role="button" aria-label="' web.html)" -eq 3 ] || fail "export-web wrote $(grep -c '<path d=' web.html) hot spots"
! grep -qE '<script[^>]* src=|<link ' web.html || fail "export-web names another file"
expect 1 "broken.png" -- export-web broken.png -o none.html
[ ! -e none.html ] || fail "a failed export-web wrote its output"

# trace-all: a colour-coded map (red and green regions split by a black line, a red island, blue
# sea) and its table; one hot spot per region present, in table order, absent rows named.
convert -size 60x40 xc:'rgb(0,0,255)' -fill 'rgb(255,0,0)' -draw 'rectangle 5,5 29,30' \
  -fill 'rgb(0,255,0)' -draw 'rectangle 31,5 50,30' -fill black -draw 'line 30,5 30,30' \
  -fill 'rgb(255,0,0)' -draw 'rectangle 54,34 55,35' regions.png
printf 'id,name,colour,hint\n3,Red,#ff0000,"Red, the west"\n,Green,#00FF00,\n,Gone,#123456,\n' > table.csv
expect 0 'table.csv: line 4: "Gone" (#123456) is not in the picture' -- trace-all regions.png --colours table.csv -o all.txt
[ "$(grep -c '^      item$' all.txt)" -eq 2 ] || fail "trace-all wrote $(grep -c '^      item$' all.txt) hot spots"
grep -A3 "Hint = 'Red, the west'" all.txt | grep -qF "Name = 'Red'" || fail "trace-all did not name and hint the red region"
grep -qF "ID = 3" all.txt || fail "trace-all did not keep the id"
grep -A1 "Hint = 'Green'" all.txt | grep -qF "Name = 'Green'" || fail "the hint did not fall back to the name"
head -1 all.txt | grep -qF "object Form1: TForm" || fail "trace-all did not write a window form"
# The form answers as the picture's colours say: export-html follows the control's hit test.
expect 0 "" -- export-html all.txt -o all.html
grep -qF 'alt="Red"' all.html && grep -qF 'alt="Green"' all.html || fail "the traced form exports no regions: $(cat all.html)"
# Without a table every colour of 64 pixels or more but the border's (the sea) is a region.
expect 0 "" -- trace-all regions.png -o colours.txt
[ "$(grep -c '^      item$' colours.txt)" -eq 2 ] && grep -qF "Name = '#ff0000'" colours.txt \
  && grep -qF "Name = '#00ff00'" colours.txt || fail "trace-all without a table: $(grep Name colours.txt)"
expect 0 "" -- trace-all regions.png --min-area 1 --lines 0 -o small.txt
grep -qF "Name = '#000000'" small.txt || fail "--min-area 1 left the line out: $(grep Name small.txt)"
# Points name regions of one colour apart; rows of one name add parts.
printf 'name,x,y\nWest,10,10\nWest,54,34\nEast,40,10\n' > points.csv
expect 0 "" -- trace-all regions.png --colours points.csv -o points.txt
[ "$(grep -c '^      item$' points.txt)" -eq 2 ] || fail "trace-all with points wrote $(grep -c '^      item$' points.txt) hot spots"
# Table faults: the file, the line and what is wrong; exit status 1 and nothing written.
printf 'colour\n#ff0000\n' > nameless.csv
printf 'name,colour\nRed,#ff00\n' > badcolour.csv
printf 'name,x,y\nRed,1,one\n' > badnumber.csv
expect 1 'nameless.csv: line 1: the header has no "name" column' -- trace-all regions.png --colours nameless.csv -o none.txt
expect 1 'badcolour.csv: line 2: bad colour "#ff00" (not #rrggbb)' -- trace-all regions.png --colours badcolour.csv -o none.txt
expect 1 'badnumber.csv: line 2: bad number "one" in column "y"' -- trace-all regions.png --colours badnumber.csv -o none.txt
expect 1 "missing.csv" -- trace-all regions.png --colours missing.csv -o none.txt
expect 1 "broken.png" -- trace-all broken.png -o none.txt
printf 'name,colour\nGone,#123456\n' > nothing.csv
expect 1 "regions.png: no region to trace" -- trace-all regions.png --colours nothing.csv -o none.txt
expect 2 "trace-all needs -o" -- trace-all regions.png
expect 2 "--tolerance takes a number from 0 to 255" -- trace-all regions.png --tolerance 256 -o none.txt
expect 2 "--lines takes a number from 0 to 64" -- trace-all regions.png --lines -1 -o none.txt
[ ! -e none.txt ] || fail "a failed trace-all wrote its output"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "hotspotmap: all cases pass"
