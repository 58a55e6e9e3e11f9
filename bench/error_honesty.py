#!/usr/bin/python3
"""How honest the pressure's error bar is at the lengths students run.

Usage: error_honesty.py LJLAB_RUN [--equilibrate STEPS] [--runs K] [--seeds S]
                        [--lengths 1000,2000,...] [--seed-length STEPS] [--workers W]

Three systems (a gas of 50 particles at density 0.05, 250 particles at 0.5 and at 0.8,
radius 0.001), each measured three ways:

- consecutive runs: from the lattice, one trajectory of STEPS steps of equilibration (as
  runs of the length measured, their rows dropped) and then K runs of each length, so that
  the runs' errors may use the trajectory's correlation time. Per length: the share of runs
  given an error, the mean error given over the spread (standard deviation) of the runs'
  mean pressures (1.0 is honest; the spread of K means is itself uncertain by about
  1/sqrt(2K)), the share of each standing, the share whose error came from the trajectory,
  and the mean correlation steps g;
- independent seeds: S systems, each equilibrated as above, then one run of --seed-length
  steps; their temperatures differ, so the spread is that of the pressures about their
  least-squares line in T (S - 2 degrees of freedom), against their mean error; and about
  their line in the energy per particle, which is what fixes each one's state (the run's
  mean T carries its own noise, correlated with the pressure's);
- the first run after the lattice: S seeds, one run of each length straight from
  Initial Configuration, and the share of each standing (a melting lattice says so).

At most W ljlab-run processes run at once.
"""
import argparse
import concurrent.futures
import io
import subprocess

import numpy
import pandas

SYSTEMS = [("gas", "--particles 50 --density 0.05"), ("n=0.5", "--particles 250 --density 0.5"),
           ("n=0.8", "--particles 250 --density 0.8")]
STANDINGS = ["reliable", "provisional", "too short", "settling", "energy drifts"]


def run(tool, arguments):
    out = subprocess.run([tool] + arguments.split(), capture_output=True, text=True).stdout
    return pandas.read_csv(io.StringIO(out), comment="#")


def trajectory(tool, system, seed, equilibrate, runs, length):
    """The rows of `runs` runs of `length` steps after `equilibrate` steps from the lattice."""
    settle = -(-equilibrate // length)
    t = run(tool, f"--seed {seed} {system} --radius 0.001 --threads 1 run "
                  f"--runs {settle + runs} --steps {length}")
    return t.iloc[settle:]


def shares(t):
    return {word: (t.pressure_se_status == word).mean() for word in STANDINGS}


def consecutive(tool, name, system, equilibrate, runs, length):
    t = trajectory(tool, system, 1, equilibrate, runs, length)
    given = t.pressure_se.notna()
    return dict(system=name, steps=length, given=given.mean(),
                ratio=t.pressure_se[given].mean() / t.pressure.std(ddof=1),
                trajectory=(t.pressure_se_from == "trajectory").mean(),
                g=t.pressure_correlation_steps.mean(), **shares(t))


def spread_about_line(x, y):
    residual = y - numpy.polyval(numpy.polyfit(x, y, 1), x)
    return numpy.sqrt((residual ** 2).sum() / (len(y) - 2))


def independent(tool, name, system, equilibrate, seeds, length, pool):
    jobs = [pool.submit(trajectory, tool, system, 100 + s, equilibrate, 1, length)
            for s in range(seeds)]
    t = pandas.concat([j.result() for j in jobs])
    given = t.pressure_se.notna()
    error = t.pressure_se[given].mean()
    return dict(system=name, steps=length, given=given.mean(),
                ratio=error / spread_about_line(t.temperature, t.pressure),
                in_energy=error / spread_about_line(t.energy, t.pressure),
                plain=error / t.pressure.std(ddof=1),
                trajectory=(t.pressure_se_from == "trajectory").mean(),
                g=t.pressure_correlation_steps.mean(), **shares(t))


def first_runs(tool, name, system, seeds, length):
    t = pandas.concat([run(tool, f"--seed {200 + s} {system} --radius 0.001 --threads 1 run "
                                 f"--runs 1 --steps {length}") for s in range(seeds)])
    return dict(system=name, steps=length, given=t.pressure_se.notna().mean(), **shares(t))


def show(title, rows, columns):
    print(title)
    print(pandas.DataFrame(rows)[columns].to_string(index=False, float_format="%.2f"))
    print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--equilibrate", type=int, default=2000000)
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--seeds", type=int, default=24)
    parser.add_argument("--lengths", default="1000,2000,5000,20000,100000")
    parser.add_argument("--seed-length", type=int, default=20000)
    parser.add_argument("--workers", type=int, default=5)
    a = parser.parse_args()
    lengths = [int(x) for x in a.lengths.split(",")]
    words = STANDINGS
    with concurrent.futures.ThreadPoolExecutor(a.workers) as pool:
        chains = [pool.submit(consecutive, a.tool, name, system, a.equilibrate, a.runs, length)
                  for name, system in SYSTEMS for length in lengths]
        firsts = [pool.submit(first_runs, a.tool, name, system, a.seeds, length)
                  for name, system in SYSTEMS for length in lengths]
        seeds = [independent(a.tool, name, system, a.equilibrate, a.seeds, a.seed_length, pool)
                 for name, system in SYSTEMS]
        show(f"{a.runs} consecutive runs per length after {a.equilibrate} steps",
             [c.result() for c in chains],
             ["system", "steps", "given", "ratio", "trajectory", "g"] + words)
        show(f"{a.seeds} independent seeds, {a.seed_length} steps each after {a.equilibrate} "
             "(ratio: mean error / spread about the line in T; in_energy: about the line in "
             "the energy; plain: / plain spread)", seeds,
             ["system", "steps", "given", "ratio", "in_energy", "plain", "trajectory", "g"] +
             words)
        show(f"the first run after Initial Configuration, {a.seeds} seeds",
             [f.result() for f in firsts], ["system", "steps", "given"] + words)


if __name__ == "__main__":
    main()
