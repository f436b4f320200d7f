#!/usr/bin/env bash
# Runs an end-to-end script; if it fails, shows why and runs it once more. Real X servers, window
# placement and input timing on a busy machine fail a run now and then for reasons outside the
# program; a program that is broken fails both runs. Exit 77 (skipped) is passed through.
#   second_chance.sh SCRIPT ARGS...
status=0
bash "$@" || status=$?
if [ "$status" = 0 ] || [ "$status" = 77 ]; then exit "$status"; fi
echo "second_chance: $(basename "$1") failed (exit $status); running it once more" >&2
exec bash "$@"
