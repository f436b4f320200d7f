#!/usr/bin/env bash
# The programs' desktop files as a desktop sees them: each entry and its metainfo valid, the icon
# and launchable they name present, and form files told apart by their first bytes through the
# editor's MIME types (a MIME database made here, in a private data folder).
# Usage: desktop_files.sh <packaging folder>. Exits 77 (skipped) without the validators.
set -euo pipefail
src=${1:?packaging folder}
for tool in desktop-file-validate appstreamcli update-mime-database gio; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop files: $*" >&2; exit 1; }

for id in org.vistrel.Corvella org.vistrel.Tobrin org.vistrel.HotSpotEditor; do
  desktop-file-validate "$src/$id.desktop" || fail "$id.desktop is not valid"
  appstreamcli validate --no-net "$src/$id.metainfo.xml" >"$work/log" 2>&1 || { cat "$work/log"; fail "$id.metainfo.xml is not valid"; }
  icon=$(sed -n 's/^Icon=//p' "$src/$id.desktop")
  [ -f "$src/$icon.svg" ] || fail "$id.desktop names the icon $icon, which is not there"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$src/$id.metainfo.xml" \
    || fail "$id.metainfo.xml does not launch $id.desktop"
done
grep -q '^Categories=Education;Geography;$' "$src/org.vistrel.Corvella.desktop" || fail "the quiz is not under Education;Geography"

mkdir -p "$work/share/mime/packages"
cp "$src/org.vistrel.HotSpotEditor.mime.xml" "$work/share/mime/packages/"
XDG_DATA_HOME="$work/share" update-mime-database "$work/share/mime"
printf 'object Form1: TForm1\n  Left = 0\nend\n' >"$work/text.dfm"
printf 'TPF0\006TForm1\005Form1\000\000' >"$work/binary.dfm"
printf 'object Form1: TForm1\nend\n' >"$work/text-form.txt"
for pair in "text.dfm text/x-vistrel-form" "binary.dfm application/x-vistrel-form" "text-form.txt text/plain"; do
  read -r file expected <<<"$pair"
  got=$(XDG_DATA_HOME="$work/share" XDG_DATA_DIRS="$work/share:/usr/share" \
        gio info -a standard::content-type "$work/$file" | sed -n 's/.*standard::content-type: //p')
  [ "$got" = "$expected" ] || fail "$file is taken for $got, not $expected"
done
echo "desktop files: entries, metainfo, icons and the form files' MIME types as expected"
