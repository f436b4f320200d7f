#!/usr/bin/env bash
# Installs the plain build's libraries into a temporary prefix and builds the example program
# against that installation, as a Qt programmer would: find_package(Vistrel), Vistrel::control.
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
cmake -S "$root/examples/hotspots" -B "$work/example" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$work/prefix" "${launcher[@]}" >/dev/null
cmake --build "$work/example" >/dev/null
test -x "$work/example/hotspots"
echo "example built against the installed package: ok"
