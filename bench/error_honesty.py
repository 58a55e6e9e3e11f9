#!/usr/bin/python3
"""How honest the pressure's error bar is at the lengths students run.

Usage: error_honesty.py LJLAB_RUN [--equilibrate STEPS] [--runs K] [--lengths 1000,5000,...]

For each system (a gas of 50 particles at density 0.05, 250 particles at 0.5 and at 0.8,
radius 0.001), ljlab-run equilibrates from the lattice, saves the state, and from it makes K
consecutive runs of each length. It prints, per system and length: the share of runs given
an error, the mean error given over the spread (standard deviation) of the runs' mean
pressures (1.0 is honest; the spread of K means is itself uncertain by about 1/sqrt(2K)),
the share called reliable, and the mean correlation steps g. The systems run side by side.
"""
import argparse
import concurrent.futures
import io
import os
import subprocess
import tempfile

import pandas

SYSTEMS = [("gas", "--particles 50 --density 0.05"), ("n=0.5", "--particles 250 --density 0.5"),
           ("n=0.8", "--particles 250 --density 0.8")]


def run(tool, arguments):
    out = subprocess.run([tool] + arguments.split(), capture_output=True, text=True,
                         check=True).stdout
    return pandas.read_csv(io.StringIO(out), comment="#")


def measure(tool, name, system, equilibrate, runs, lengths, folder):
    state = os.path.join(folder, name.replace("=", "") + ".state")
    run(tool, f"--seed 1 {system} --radius 0.001 --threads 1 --save-state {state} run "
              f"--runs 1 --steps {equilibrate}")
    rows = []
    for length in lengths:
        t = run(tool, f"--threads 1 run --load-state {state} --runs {runs} --steps {length}")
        given = t.pressure_se.notna()
        spread = t.pressure.std(ddof=1)
        rows.append((name, length, given.mean(), t.pressure_se[given].mean() / spread,
                     (t.pressure_se_status == "reliable").mean(),
                     t.pressure_correlation_steps.mean()))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--equilibrate", type=int, default=2000000)
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--lengths", default="1000,5000,20000,100000")
    a = parser.parse_args()
    lengths = [int(x) for x in a.lengths.split(",")]
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor() as pool:
        jobs = [pool.submit(measure, a.tool, name, system, a.equilibrate, a.runs, lengths, folder)
                for name, system in SYSTEMS]
        print(f"{a.runs} consecutive runs per length after {a.equilibrate} steps")
        print(f"{'system':8} {'steps':>7} {'given':>6} {'ratio':>6} {'reliable':>8} {'g':>7}")
        for job in jobs:
            for name, length, given, ratio, reliable, g in job.result():
                print(f"{name:8} {length:7d} {given:6.2f} {ratio:6.2f} {reliable:8.2f} {g:7.1f}")


if __name__ == "__main__":
    main()
