#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: once plain, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure or sanitizer report fails the run.
set -euo pipefail
usage="Usage: test.sh [--skip-setup]
  Installs the packages the build and tests need (scripts/setup.sh), then builds and runs every
  test, plain and sanitized, and the extra checks of scripts/test.d.
  --skip-setup  install nothing: for machines whose packages are managed otherwise (the same as
                VISTREL_SKIP_SETUP=1 in the environment)"
skip_setup=${VISTREL_SKIP_SETUP:-0}
for arg in "$@"; do
  case $arg in
    --skip-setup) skip_setup=1 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) echo "test.sh: unknown argument $arg" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "$skip_setup" = 1 ]; then echo "== setup skipped: packages are taken as installed"; else bash scripts/setup.sh; fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

run_ctest() {  # run_ctest <build dir>: ctest there, its summary line kept for the total
  (cd "$1" && ctest --output-on-failure -j"$(nproc)") | tee -a "$summary"
}

echo "== plain build (the benchmarks too: they must keep compiling against the code they measure)"
bash scripts/build.sh build -DVISTREL_BENCH=ON
run_ctest build

echo "== sanitized build (address, undefined)"
bash scripts/build.sh build-asan -DVISTREL_SANITIZE=ON
run_ctest build-asan

for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra" .sh)"
  bash "$extra"
done

# One closing line over both builds.
awk '/tests passed, [0-9]+ tests failed out of/ { total += $NF; failed += $(NF-5) }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$summary"
