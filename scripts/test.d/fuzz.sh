#!/usr/bin/env bash
# Fuzzes, with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, the binary form
# reader and the text form parser (over stand-in classes), a whole window form read into the
# real control, the BMP reader, the JPEG reader and the HTML image map importer, each for a
# bounded time (FUZZ_SECONDS, 30 by default), side by side (one target per two cores), starting
# from the committed seed corpus in tests/fuzz/corpus/<target>. Any crash, leak, timeout or oversized allocation fails the run; the input that caused it is left in
# build-fuzz/artifacts/. FUZZ_TARGETS picks some of them. A single input may take up to 30 s:
# pictures at the size limit are legitimate and take seconds to decode under the sanitizers on a
# busy machine (a 120-byte run-length BMP can declare 10 million pixels).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
seconds=${FUZZ_SECONDS:-30}
targets=${FUZZ_TARGETS:-binary_reader text_parser window_form bmp_reader jpeg_reader html_image_map}
build=build-fuzz

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" > /dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' $targets)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:allocator_may_return_null=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"

# fuzz_one <target>: one bounded run; its log kept, its stats printed, status 1 on a finding.
fuzz_one() {
  local target=$1 work="$build/corpus/$1"
  mkdir -p "$work"
  # New inputs go to the work corpus; the committed seeds are only read.
  if "$build/fuzz_$target" "$work" "tests/fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=256 \
      -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" 2> "$build/$target.log"; then
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" | sed "s/^/fuzz: $target /"
  else
    tail -n 60 "$build/$target.log"
    echo "fuzz: $target FAILED (see $build/$target.log and $build/artifacts/)"
    return 1
  fi
}

# The targets run side by side, one per two cores (at least one at a time).
jobs=$(( $(nproc) / 2 )); [ "$jobs" -ge 1 ] || jobs=1
echo "fuzz: $(echo $targets | wc -w) targets for ${seconds}s each, $jobs at a time"
failed=0 running=0
for target in $targets; do
  if [ "$running" -ge "$jobs" ]; then wait -n || failed=1; running=$((running - 1)); fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do wait -n || failed=1; running=$((running - 1)); done
[ "$failed" = 0 ] || { echo "fuzz: FAILED"; exit 1; }
echo "fuzz: clean"
