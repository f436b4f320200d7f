#!/usr/bin/env bash
# Installs, on Debian 12, every package the build, tests, benchmarks and tools need.
# Idempotent and quiet: does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libjpeg62-turbo-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick xdotool x11-utils
  fonts-dejavu-core fonts-wine
  fp-compiler fpc-source
  clang-14 libclang-rt-14-dev
  libopencv-imgproc-dev libxml2-dev libboost-dev
  libgdal-dev
  libsvgpp-dev qt6-svg-dev
  chromium python3-websocket
  dpkg-dev fakeroot file binutils lintian help2man man-db
  desktop-file-utils appstream shared-mime-info libglib2.0-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
