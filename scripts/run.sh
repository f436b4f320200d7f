#!/usr/bin/env bash
# Sets up the machine, builds everything and starts a program:
#   run.sh          the country quiz, Corvella
#   run.sh tobrin   the motherboard demo, Tobrin
#   run.sh editor [FILE]   the hot-spot editor, opening FILE (a picture or a form) when given
set -euo pipefail
caller=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
case "${1:-corvella}" in
  corvella) program=build/quiz/Corvella ;;
  tobrin) program=build/demo/Tobrin ;;
  editor) program=build/editor/HotSpotEditor ;;
  *) echo "usage: $0 [corvella|tobrin|editor [FILE]]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -x "$program" ]; then
  echo "$program was not built (its sources are not in this tree yet)." >&2
  exit 1
fi
# A file given to the editor is named from where the caller stands.
args=()
if [ "${1:-}" = editor ] && [ -n "${2:-}" ]; then args=("$(cd "$caller" && realpath "$2")"); fi
exec "$program" "${args[@]}"
