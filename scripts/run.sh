#!/usr/bin/env bash
# Sets up the machine, builds everything and starts a program:
#   run.sh          the country quiz, Corvella
#   run.sh tobrin   the motherboard demo, Tobrin
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
case "${1:-corvella}" in
  corvella) program=build/quiz/Corvella ;;
  tobrin) program=build/demo/Tobrin ;;
  *) echo "usage: $0 [corvella|tobrin]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -x "$program" ]; then
  echo "$program was not built (its sources are not in this tree yet)." >&2
  exit 1
fi
exec "$program"
