#!/usr/bin/env bash
# Installs the plain build's libraries into a temporary prefix and builds the example program
# against that installation, as a Qt programmer would: find_package(Vistrel), Vistrel::control,
# and a consumer whose own headers share names with the platform's.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VISTREL_BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build_against_prefix() {  # build_against_prefix <source> <build dir>
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_PREFIX_PATH="$work/prefix" "${launcher[@]}" >/dev/null
  cmake --build "$2" >/dev/null
}
build_against_prefix "$root/examples/hotspots" "$work/example"
test -x "$work/example/hotspots"
echo "example built against the installed package: ok"

# A consumer with its own Timer.h and Color.h on its include path still gets them.
build_against_prefix "$root/tests/package/consumer" "$work/consumer"
# The installed libraries carry no search path: outside the system's folders the loader is told.
libdir=$(dirname "$(find "$work/prefix" -name 'libvistrel_control.so*' -print -quit)")
LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen "$work/consumer/consumer"
echo "consumer's own headers not shadowed by the installed ones: ok"
test ! -e "$work/prefix/include/Timer.h" && test ! -e "$work/prefix/include/vistrel/Timer.h"
# The control's private parts stay private.
test ! -e "$work/prefix/include/vistrel/control/VistrelRenderer.h"
