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
source scripts/lib/x11.sh
x11_session
work=$X11_WORK

# Settings from a fresh folder: the credit link's defaults, nothing of the machine's user.
x11_run env XDG_CONFIG_HOME="$work" build/tools/quizshot/quizshot 12 >"$work/quizshot.out" 2>/dev/null
played() { grep -q '^ready ' "$work/quizshot.out" || ! kill -0 "$X11_PROGRAM_PID"; }
x11_wait 30 played || true
read -r word window <"$work/quizshot.out" || true
[ "${word:-}" = ready ] || { echo "quizshot did not get ready" >&2; exit 1; }
x11_shot_settled "$window" "$out"
echo "wrote $out"
