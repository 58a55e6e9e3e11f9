#!/usr/bin/env python3
"""The least time a particle-step could take on this machine, and how close the engines come.

A small model of one velocity-Verlet step of the 2D Lennard-Jones fluid with a neighbour
list (cut-off 2, skin 0.3 at density 0.8, as ljlab-run's RebuildDecision chooses), against
the bandwidth and peak arithmetic that bench_machine_limits measured:

  pairs per particle   p = n pi (rc + skin)^2 / 2 (each pair once, as the engine's list)
  bytes per step       B = 96 + 4 p: positions, velocities and accelerations (2 doubles
                       each) read and written once, the list's partner indices (int32) read
                       once; the partners' positions are taken to come from the cache
  operations per step  F = PAIR_FLOPS p + PARTICLE_FLOPS (an FMA counts 2, a division or a
                       square root 1: the real cost of those is higher, so F is a floor)
  least time           max(B / bandwidth, F / peak), with the bandwidth of the level the
                       step's working set (WORKING_SET bytes a particle) fits in: the cache
                       (arrays that fit the last-level cache) or memory (arrays 4 times it);
                       the larger of copy and triad, and the peak of the fused multiply-adds

"fraction" is the least time over the measured one (1 would be the machine's limit).

Usage: limits_table.py [--limits FILE | --bin bench_machine_limits] [--ours N:THREADS:NS ...]
                       [--lammps N:THREADS:NS ...]
  THREADS is 1 or "all" (bench_machine_limits's threads_all); NS the measured nanoseconds per
  particle-step (for k threads the wall time over N steps, as scale_lammps.sh prints it).
"""

import argparse
import math
import subprocess
import sys

CUT_OFF = 2.0
# A pair: separation (2), minimum image (2 x multiply and fused multiply-add: 4), r^2 (3),
# 1/r^2 (1), r^-6 (2), the force's factor (3), its two components (2), onto both particles
# (4), the potential (3) and its sum (1), the virial's fused multiply-add (2).
PAIR_FLOPS = 2 + 4 + 3 + 1 + 2 + 3 + 2 + 4 + 3 + 1 + 2
# A particle: the drift (2 axes x 2 FMAs: 8), two half-kicks (2 x 2 axes x 1 FMA: 8), the
# kinetic sum (3).
PARTICLE_FLOPS = 8 + 8 + 3
# What a particle keeps in memory between steps besides its list indices: positions,
# velocities, accelerations (48), the list build's single-precision positions (8), the
# force pass's sums (16) and cell arrays (about 12).
WORKING_SET = 48 + 8 + 16 + 12


def read_limits(text):
    values = {}
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        try:
            values[key] = float(value)
        except ValueError:
            values[key] = value
    return values


def measured(entries):
    """{(N, "1" or "all"): ns} from N:THREADS:NS."""
    times = {}
    for entry in entries or []:
        n, threads, ns = entry.split(":")
        times[(int(float(n)), threads)] = float(ns)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--limits", help="bench_machine_limits's output (a file)")
    parser.add_argument("--bin", default="build/release/bench/bench_machine_limits",
                        help="bench_machine_limits, run when --limits is not given")
    parser.add_argument("--threads", help="threads for bench_machine_limits (all by default)")
    parser.add_argument("--density", type=float, default=0.8)
    parser.add_argument("--skin", type=float, default=0.3)
    parser.add_argument("--pairs-per-particle", type=float,
                        help="instead of the uniform fluid's (profile_passes.sh measures it)")
    parser.add_argument("--sizes", type=int, nargs="+", default=[100000, 1000000])
    parser.add_argument("--ours", nargs="*", help="ljlab-run's N:THREADS:NS")
    parser.add_argument("--lammps", nargs="*", help="LAMMPS's N:THREADS:NS")
    args = parser.parse_args()
    if args.limits:
        with open(args.limits, encoding="utf-8") as f:
            text = f.read()
    else:
        command = [args.bin] + ([args.threads] if args.threads else [])
        text = subprocess.run(command, check=True, capture_output=True, text=True).stdout
        print(text, end="")
    limits = read_limits(text)
    ours, lammps = measured(args.ours), measured(args.lammps)

    width = CUT_OFF + args.skin
    pairs = args.pairs_per_particle or args.density * math.pi * width * width / 2
    step_bytes = 96 + 4 * pairs
    flops = PAIR_FLOPS * pairs + PARTICLE_FLOPS
    llc = limits["llc_MB"] * 2**20
    print(f"# pairs per particle {pairs:.2f}; bytes per particle-step {step_bytes:.1f}; "
          f"floating-point operations per particle-step {flops:.0f} ({PAIR_FLOPS} a pair); "
          f"vectors {limits.get('isa')} ({limits.get('lanes'):.0f} lanes)")
    header = (f"{'N':>8} {'threads':>7} {'level':>6} {'GB/s':>7} {'GFLOP/s':>8} {'t_bytes':>8} "
              f"{'t_flops':>8} {'least':>7} {'ours':>7} {'frac':>6} {'lammps':>7} {'frac':>6}")
    print(header)
    for n in args.sizes:
        level = "cache" if n * (WORKING_SET + 4 * pairs) <= llc else "memory"
        for threads in ["1", "all"]:
            tag = "1t" if threads == "1" else "all"
            if f"fma_peak_{tag}_GFLOPs" not in limits:
                continue
            bandwidth = max(limits[f"copy_{level}_{tag}_GBps"], limits[f"triad_{level}_{tag}_GBps"])
            peak = limits[f"fma_peak_{tag}_GFLOPs"]
            t_bytes = step_bytes / bandwidth  # bytes / (GB/s) = ns
            t_flops = flops / peak
            least = max(t_bytes, t_flops)
            label = threads if threads == "1" else f"{limits['threads_all']:.0f}"

            def cells(times):
                t = times.get((n, threads))
                return f"{t:7.2f} {least / t:6.3f}" if t else f"{'-':>7} {'-':>6}"

            print(f"{n:>8} {label:>7} {level:>6} {bandwidth:7.1f} {peak:8.1f} {t_bytes:8.2f} "
                  f"{t_flops:8.2f} {least:7.2f} {cells(ours)} {cells(lammps)}")
    print("# times in ns per particle-step; t_bytes = bytes / bandwidth, t_flops = operations /"
          " peak, least = the larger; frac = least / measured")
    return 0


if __name__ == "__main__":
    sys.exit(main())
