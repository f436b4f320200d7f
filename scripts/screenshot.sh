#!/usr/bin/env bash
# Makes docs/corvella.png: the quiz window under Xvfb with a quiz in progress (right answers in
# lime, the last miss in purple), played through the window's controls by tools/quizshot.
# Usage: screenshot.sh [output png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/corvella.png}
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build >/dev/null
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source scripts/lib/xvfb.sh
start_xvfb "$work"
pids+=("$XVFB_PID")

coproc shot { QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work exec build/tools/quizshot/quizshot 12 2>/dev/null; }
pids+=($shot_PID)
read -r -t 30 word window <&"${shot[0]}"
[ "$word" = ready ] || { echo "quizshot did not get ready" >&2; exit 1; }
# The window is on the screen once two captures in a row agree.
import -window "$window" "$work/a.png"
for _ in $(seq 100); do
  import -window "$window" "$work/b.png"
  [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1)" = 0 ] && break
  mv "$work/b.png" "$work/a.png"
done
cp "$work/b.png" "$out"
echo "wrote $out"
