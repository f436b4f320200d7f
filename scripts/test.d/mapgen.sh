#!/usr/bin/env bash
# Checks the quiz's form file written by the map generator (tools/mapgen) against the quiz's
# country table, and the generator's own pieces. Node's test runner; needs no npm packages.
set -euo pipefail
cd "$(dirname "$0")/../../tools/mapgen"
node --test test/*.test.mjs
