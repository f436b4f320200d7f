#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
programs=()
for p in Corvella Tobrin; do [ -x "build/$p" ] && programs+=("build/$p"); done
for p in quiz/Corvella demo/Tobrin; do [ -x "build/$p" ] && programs+=("build/$p"); done
if ((${#programs[@]} == 0)); then
  echo "Built the library, the tools and the tests. The programs Corvella (country quiz) and"
  echo "Tobrin (motherboard demo) are coming; nothing to run yet."
  exit 0
fi
for p in "${programs[@]}"; do "$p" & done
wait
