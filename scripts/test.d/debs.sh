#!/usr/bin/env bash
# Packs the plain build as Debian packages (`cpack -G DEB` in that tree: nothing is compiled
# again), checks them with lintian (errors fail, the rest is shown), installs them, builds the
# example program against the installed development package with find_package(Vistrel) and with
# pkg-config, runs each tool from the path and each program under a private Xvfb until its first
# paint, then purges the packages and checks that no file of theirs is left. Installing needs
# root: as anyone else the check says it is skipped. The packages are purged at the end even
# when they were installed before.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VISTREL_BUILD_DIR:-$root/build}
source "$root/scripts/lib/xvfb.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "debs: skipped (installing packages needs root)"
  exit 0
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "debs: $build is not a configured build tree" >&2; exit 1; }

packages=(libvistrel1 libvistrel-dev vistrel-tools corvella tobrin hotspoteditor)
work=$(mktemp -d)
XVFB_PID=
purge() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$@" >"$work/purge.log" 2>&1; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
cleanup() {
  local left=()
  for p in "${packages[@]}"; do installed "$p" && left+=("$p"); done
  ((${#left[@]} == 0)) || purge "${left[@]}" || true
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "debs: $*" >&2; exit 1; }

# Pack: one .deb per package, nothing else.
(cd "$build" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=()
for p in "${packages[@]}"; do
  deb=$(ls "$work/debs/${p}_"*.deb 2>/dev/null) || fail "no package $p was made"
  debs+=("$deb")
done
echo "debs: packed ${packages[*]}"

# lintian: no errors; warnings and the rest are shown for the record.
status=0
lintian --display-info --no-tag-display-limit "${debs[@]}" >"$work/lintian.log" 2>&1 || status=$?
((status <= 1)) || { cat "$work/lintian.log"; fail "lintian did not run (status $status)"; }
grep -E '^[EW]: ' "$work/lintian.log" | sed 's/^/debs: lintian /' || true
echo "debs: lintian $(grep -c '^I: ' "$work/lintian.log" || true) notes besides (lintian -I)"
! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"

# Install, and keep what each package put on the disk.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "the packages do not install"; }
present() {  # the lines of standard input naming a file or link that exists
  local f
  while read -r f; do if [ -f "$f" ] || [ -L "$f" ]; then echo "$f"; fi; done
}
for p in "${packages[@]}"; do dpkg -L "$p"; done | present >"$work/files"
echo "debs: installed $(wc -l <"$work/files") files"

# The desktop files as installed.
for f in /usr/share/applications/org.vistrel.*.desktop; do desktop-file-validate "$f" || fail "$f is not valid"; done
for f in /usr/share/metainfo/org.vistrel.*.metainfo.xml; do
  appstreamcli validate --no-net "$f" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "$f is not valid"; }
done

# The example against the installed development package, both ways a program finds it.
launcher=() cxx=(c++)
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache) cxx=(ccache c++)
fi
cmake -S "$root/examples/hotspots" -B "$work/example" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >"$work/example.log" 2>&1 && cmake --build "$work/example" >>"$work/example.log" 2>&1 \
  || { cat "$work/example.log"; fail "the example does not build with find_package(Vistrel)"; }
# shellcheck disable=SC2046  # pkg-config's flags are words
"${cxx[@]}" -std=c++20 -o "$work/hotspots-pc" "$root/examples/hotspots/main.cpp" \
  $(pkg-config --cflags --libs vistrel) || fail "the example does not build with pkg-config"
for program in "$work/example/hotspots" "$work/hotspots-pc"; do
  ldd "$program" | grep -Eq "libvistrel_control.so.1 => (/usr)?/lib/" || fail "$program does not load the installed library"
done
echo "debs: example built with find_package(Vistrel) and with pkg-config, on the installed libraries"

# The tools from the path, with their manual pages.
for tool in formconv hotspotmap corvella tobrin hotspoteditor; do
  [ "$(command -v "$tool")" = "/usr/bin/$tool" ] || fail "$tool is not on the path"
  man -w "$tool" >/dev/null 2>&1 || fail "$tool has no manual page"
done
formconv --to binary -o "$work/Unit2.dfm" "$root/quiz/Unit2.txt" || fail "formconv cannot write the binary form"
formconv -o "$work/Unit2.txt" "$work/Unit2.dfm" || fail "formconv cannot read its binary form back"
cmp -s "$root/quiz/Unit2.txt" "$work/Unit2.txt" || fail "formconv's round trip changed the quiz's form"
QT_QPA_PLATFORM=offscreen hotspotmap export-html "$root/quiz/Unit2.txt" 2>/dev/null | grep -q '<map' \
  || fail "hotspotmap writes no image map"
echo "debs: formconv and hotspotmap run from the path"

# Form files are known by their first bytes.
cp "$root/quiz/Unit2.txt" "$work/Unit2-text.dfm"
for pair in "Unit2-text.dfm text/x-vistrel-form" "Unit2.dfm application/x-vistrel-form"; do
  read -r file type <<<"$pair"
  got=$(gio info -a standard::content-type "$work/$file" | sed -n 's/.*standard::content-type: //p')
  [ "$got" = "$type" ] || fail "$file is taken for $got, not $type"
done
echo "debs: form files known as text/x-vistrel-form and application/x-vistrel-form"

# Each program until its first paint, on a private X server (the editor with a map open: its
# empty canvas is one colour, which the probe takes for a window not yet painted).
start_xvfb "$work" || fail "no X server"
for run in corvella tobrin "hotspoteditor $work/Unit2-text.dfm"; do
  read -r program arguments <<<"$run"
  # shellcheck disable=SC2086  # no arguments, or one path without blanks
  line=$(QT_QPA_PLATFORM=xcb VISTREL_EXIT_AFTER_FIRST_PAINT=1 XDG_CONFIG_HOME="$work/config" \
         timeout 30 "$program" $arguments 2>"$work/$program.log" | grep '^first-paint' || true)
  [ -n "$line" ] || { cat "$work/$program.log"; fail "$program showed no first paint"; }
  echo "debs: $program: $line"
done

# Purge: no file of the packages is left.
purge "${packages[@]}" || { cat "$work/purge.log"; fail "the packages do not purge"; }
for p in "${packages[@]}"; do ! installed "$p" || fail "$p is still installed"; done
left=$(present <"$work/files")
[ -z "$left" ] || fail "left after the purge: $left"
echo "debs: purged, none of the $(wc -l <"$work/files") files is left"
