#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: once plain, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure or sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== plain build"
bash scripts/build.sh build
(cd build && ctest --output-on-failure -j"$(nproc)")

echo "== sanitized build (address, undefined)"
bash scripts/build.sh build-asan -DVISTREL_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra" .sh)"
  bash "$extra"
done
