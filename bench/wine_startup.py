#!/usr/bin/env python3
"""Starts the Windows start-up variants under Wine, taking turns, and summarises them.

    bench/wine_startup.py FOLDER RUNS

FOLDER holds the program's Windows folder with the bench_startup_*.exe programs beside it
(scripts/windows-release.sh --bench). Wine must be set up by the caller (WINEPREFIX, a running
wineserver, DISPLAY). For every variant it reports, as the median and the worst of RUNS starts:
the time from main() to the first painted frame inside the process, the processor time of the
process until then, its peak working set, and the time from main() to each moment it marks.
Wine's own start of a process (before main(), the same for every variant and not what Windows
does) is left out of the first figure. Output: a Markdown table on stdout.
"""
import os
import statistics
import subprocess
import sys
import tempfile

VARIANTS = [
    ("empty window (a)", "bench_startup_empty.exe"),
    ("floor (c)", "bench_startup_floor.exe"),
    ("skeleton (b)", "bench_startup_skeleton.exe"),
    ("program", "bench_startup_program.exe"),
]
PHASES = ["application", "built", "shown", "painted"]


def start(folder, exe, workdir, *arguments):
    # Into files, not pipes: a Wine service that the start brings up would keep a pipe open.
    with open(os.path.join(workdir, "out"), "w+") as out, \
         open(os.path.join(workdir, "err"), "w+") as err:
        done = subprocess.run(["wine", os.path.join(folder, exe), *arguments], cwd=workdir,
                              stdout=out, stderr=err, timeout=120, check=False)
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
    marks, figures = {}, {}
    for line in stdout.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "mark":
            marks[parts[1]] = int(parts[2])
        elif len(parts) == 3 and parts[0] == "memory":
            figures[parts[1]] = int(parts[2]) / 1024.0
        elif len(parts) == 2 and parts[0] == "cpu":
            figures["cpu"] = float(parts[1])
        elif len(parts) == 3 and parts[0] == "fonts":
            figures[parts[1]] = float(parts[2])
    if "main" not in marks or "painted" not in marks:
        sys.exit(f"{exe} gave no first frame (exit {done.returncode}): {stderr[-2000:]}")
    phases = {name: (marks[name] - marks["main"]) / 1e6 for name in PHASES if name in marks}
    return phases, figures


def main():
    folder, runs = sys.argv[1], int(sys.argv[2])
    results = {label: [] for label, _ in VARIANTS}
    with tempfile.TemporaryDirectory() as workdir:
        for label, exe in VARIANTS:  # the first start of each reads its files from disk
            start(folder, exe, workdir)
        for _ in range(runs):
            for label, exe in VARIANTS:
                results[label].append(start(folder, exe, workdir))
        listings = [start(folder, "bench_startup_program.exe", workdir, "--fonts")[1]
                    for _ in range(5)]

    def series(label, pick):
        return [pick(run) for run in results[label]]

    def row(name, label, pick, unit):
        values = series(label, pick)
        median, worst = statistics.median(values), max(values)
        base = statistics.median(series("empty window (a)", pick))
        versus = f"{median / base:.2f}" if base else "—"
        return f"| {name}, {label} | {median:.1f} {unit} | {worst:.1f} {unit} | {versus} |"

    print("| Measure under Wine | Median | Worst | vs (a) |")
    print("|---|---|---|---|")
    for name, pick, unit in [
        ("main() to first frame", lambda run: run[0]["painted"], "ms"),
        ("Processor time to first frame", lambda run: run[1].get("cpu", 0.0), "ms"),
        ("Peak working set", lambda run: run[1].get("VmHWM", 0.0), "MiB"),
    ]:
        for label, _ in VARIANTS:
            print(row(name, label, pick, unit))
    print()
    print("| Variant under Wine, ms from main() | QApplication built | window built | shown |"
          " first frame |")
    print("|---|---|---|---|---|")
    for label, _ in VARIANTS:
        cells = [f"{statistics.median(series(label, lambda run, p=p: run[0][p])):.1f}"
                 for p in PHASES]
        print(f"| {label} | " + " | ".join(cells) + " |")
    print()
    print(f"The font database lists {int(listings[0].get('families', 0))} families under Wine;"
          f" its first listing takes {statistics.median(l.get('listing-ms', 0.0) for l in listings):.1f}"
          " ms (median of 5 starts of the program with --fonts).")


if __name__ == "__main__":
    main()
