#!/usr/bin/env python3
"""Runs benchmark programs in turn, round after round, and prints each benchmark's median CPU
time per program: a fair before/after comparison on a machine whose load changes.

    scripts/bench-interleave.py ROUNDS FILTER PROGRAM...

FILTER is a --benchmark_filter regular expression ('.' for all)."""
import json
import os
import statistics
import subprocess
import sys
import tempfile


def run(program, pattern):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        out = f.name
    try:
        subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_min_time=0.2",
                        f"--benchmark_out={out}", "--benchmark_out_format=json"],
                       stdout=subprocess.DEVNULL, check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        with open(out) as f:
            return json.load(f)["benchmarks"]
    finally:
        os.unlink(out)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    rounds, pattern, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    times = {}  # benchmark name -> program -> [cpu times]
    units = {}
    for _ in range(rounds):
        for program in programs:
            for b in run(program, pattern):
                if b.get("error_occurred"):
                    sys.exit(f"{program}: {b['name']}: {b.get('error_message')}")
                times.setdefault(b["name"], {}).setdefault(program, []).append(b["cpu_time"])
                units[b["name"]] = b["time_unit"]
    print("benchmark | " + " | ".join(programs))
    for name, per in times.items():
        cells = [f"{statistics.median(per[p]):.3g} {units[name]}" if p in per else "-" for p in programs]
        print(f"{name} | " + " | ".join(cells))


if __name__ == "__main__":
    main()
