#!/usr/bin/env python3
"""Per-pass instruction and cache-miss table of ljlab-run's time step, from two callgrind runs.

The two runs start from the same state and differ only in their step count (short and
long); their difference is the cost of the extra steps alone, without the start-up, the
state file's reading, the first list build and the output. Each function's own cost (not
counting its callees) goes to the pass that owns it, by name (PASSES below).

Usage: profile_passes.py --particles N --steps S SHORT.out LONG.out
(S = the long run's steps less the short one's; the files are callgrind's outputs with
--cache-sim=yes).
"""

import argparse
import re
import subprocess
import sys
from collections import defaultdict

EVENTS = ["Ir", "Dr", "Dw", "D1mr", "D1mw", "DLmr", "DLmw"]
LINE = 64  # bytes a cache miss moves

# Each function of the step goes to the first pass whose pattern its name matches.
PASSES = [
    ("crossings", r"TakeCrossings|CrossingProducts|MarkFromEarlierParts|AfterParts"),
    ("hard-core test", r"FlaggedPair|ExchangeIfApproaching"),
    ("pairs (force)",
     r"PartRun::|BlockSeparations|Quantities|ListedForcePass|PairForce|ComputeAccelerations"),
    ("sort (cells)", r"CellGrid::Sort"),
    ("list build",
     r"ListRow|ListFromCells|CellBuilder::|SortShort|SortByRank|PairOwners|IndexOwners|"
     r"RebuildDecision::|NeighbourList::|ScanBuilder|ListedPairs"),
    ("drift and kicks",
     r"Drift|HalfKick|KickAndSum|LargeVerletStep|WrapDeparture|WrapRest|VerletStep"),
    ("threads (OpenMP)", r"GOMP_|gomp_|omp_|ForParts|ForCuts"),
    ("memset/memcpy", r"memset|memcpy|memmove"),
]
OTHER = "other (run loop, measures)"


def pass_of(where):
    """The pass of code from `where` ("file:function"): by the function's name, but the
    integrator's inlined kicks (Integrator.h) count as drift and kicks wherever they are."""
    source, _, function = where.partition(":")
    if source.endswith("engine/Integrator.h"):
        return "drift and kicks"
    for name, pattern in PASSES:
        if re.search(pattern, function):
            return name
    return OTHER


def self_costs(path):
    """Each function's own events by the file its code came from ("file:function")."""
    text = subprocess.run(
        ["callgrind_annotate", "--inclusive=no", "--threshold=100", "--auto=no",
         "--show=" + ",".join(EVENTS), path],
        check=True, capture_output=True, text=True).stdout
    costs = defaultdict(lambda: [0] * len(EVENTS))
    number = r"([\d,]+|\.)(?: \([ \d.]+%\))?"
    row = re.compile(r"^\s*" + r"\s+".join([number] * len(EVENTS)) + r"\s+(.*)$")
    started = False
    for line in text.splitlines():
        if "file:function" in line:
            started = True
            continue
        match = row.match(line) if started else None
        if not match:
            continue
        where = match.group(len(EVENTS) + 1)
        where = re.sub(r" \[[^\]]*\]$", "", where)  # the object file
        values = [0 if v == "." else int(v.replace(",", "")) for v in match.groups()[:-1]]
        total = costs[where]
        for k, v in enumerate(values):
            total[k] += v
    return costs


def call_counts(path):
    """How many times each function was called (from the raw file's calls= lines)."""
    names = {}
    counts = defaultdict(int)
    callee = None
    with open(path, encoding="utf-8", errors="replace") as raw:
        for line in raw:
            if not line.startswith(("fn=", "cfn=", "calls=")):
                continue
            if line.startswith(("fn=", "cfn=")):
                m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if m and m.group(2):
                    names[m.group(1)] = m.group(2)
                if line.startswith("cfn=") and m:
                    callee = names.get(m.group(1))
            elif line.startswith("calls=") and callee is not None:
                counts[callee] += int(line.split("=", 1)[1].split()[0])
    return counts


def perf_shares(path):
    """Each pass's share of perf's cpu-clock samples (a sampling of time, which the machine's
    load changes; the symbols carry no file, so inlined kicks count with their caller)."""
    text = subprocess.run(
        ["perf", "report", "-i", path, "--stdio", "--sort", "symbol", "--no-children"],
        check=True, capture_output=True, text=True).stdout
    shares = defaultdict(float)
    for line in text.splitlines():
        m = re.match(r"^\s*([\d.]+)%\s+\[[.k]\]\s+(.*?)\s*$", line)
        if m:
            shares[pass_of(":" + m.group(2))] += float(m.group(1))
    return shares


def calls_matching(counts, pattern):
    return sum(c for name, c in counts.items() if re.search(pattern, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--particles", type=int, required=True)
    parser.add_argument("--steps", type=int, required=True)
    parser.add_argument("--block-pairs", type=int, default=1024,
                        help="pairs of a full block of the force pass (PairBlock.h)")
    parser.add_argument("--perf", help="perf record -e cpu-clock data of a native run")
    parser.add_argument("--top", type=int, default=12, help="functions listed (12)")
    parser.add_argument("short")
    parser.add_argument("long")
    args = parser.parse_args()
    n, steps = args.particles, args.steps
    short, long_ = self_costs(args.short), self_costs(args.long)
    passes = defaultdict(lambda: [0] * len(EVENTS))
    places = {}  # each file:function's instructions in the extra steps
    for where in set(short) | set(long_):
        a = long_.get(where, [0] * len(EVENTS))
        b = short.get(where, [0] * len(EVENTS))
        total = passes[pass_of(where)]
        for k in range(len(EVENTS)):
            total[k] += a[k] - b[k]
        places[where] = a[0] - b[0]
    calls_short, calls_long = call_counts(args.short), call_counts(args.long)

    def per_step(pattern):
        return (calls_matching(calls_long, pattern) - calls_matching(calls_short, pattern)) / steps

    builds = per_step(r"^(CellBuilder|ScanBuilder)::Build\(")
    sorts = per_step(r"^CellGrid::Sort\(")
    # A block holds BlockPairs pairs but the last of the pass: the pairs to within a block.
    blocks = per_step(r"(?<!Block)Quantities\(")
    pairs = blocks * args.block_pairs
    all_ir = sum(v[0] for v in passes.values())
    particle_steps = n * steps
    times = perf_shares(args.perf) if args.perf else None
    print(f"{'pass':<28} {'Ir %':>6} {'Ir/ps':>8} {'Ir/pair':>8} {'refs/ps':>8} "
          f"{'L1miss B/ps':>11} {'LLmiss B/ps':>11}" + (f" {'time %':>6}" if times else ""))
    for name in sorted([p for p, _ in PASSES] + [OTHER], key=lambda p: -passes[p][0]):
        v = passes[name]
        ir, refs = v[0], v[1] + v[2]
        l1 = (v[3] + v[4]) * LINE
        ll = (v[5] + v[6]) * LINE
        print(f"{name:<28} {100 * ir / all_ir:6.1f} {ir / particle_steps:8.1f} "
              f"{ir / (pairs * steps) if pairs else 0:8.2f} {refs / particle_steps:8.1f} "
              f"{l1 / particle_steps:11.2f} {ll / particle_steps:11.2f}"
              + (f" {times[name]:6.1f}" if times else ""))
    t = [sum(v[k] for v in passes.values()) for k in range(len(EVENTS))]
    print(f"{'all':<28} {100.0:6.1f} {t[0] / particle_steps:8.1f} "
          f"{t[0] / (pairs * steps) if pairs else 0:8.2f} {(t[1] + t[2]) / particle_steps:8.1f} "
          f"{(t[3] + t[4]) * LINE / particle_steps:11.2f} "
          f"{(t[5] + t[6]) * LINE / particle_steps:11.2f}")
    if pairs:
        per_pair = pairs * steps
        print(f"per pair: {t[0] / per_pair:.1f} instructions, {(t[1] + t[2]) / per_pair:.1f} "
              f"data references, {(t[3] + t[4]) * LINE / per_pair:.1f} L1-miss bytes, "
              f"{(t[5] + t[6]) * LINE / per_pair:.2f} memory bytes (whole step over its pairs)")
    print(f"pairs per step {pairs:.0f} (blocks of {args.block_pairs}: {blocks:.1f}), "
          f"per particle {pairs / n:.2f}; list builds per step {builds:.4f}"
          + (f" (a build every {1 / builds:.1f} steps)" if builds else "")
          + f"; cell sorts per step {sorts:.4f}")
    print(f"the {args.top} costliest functions (by the file their code came from):")
    for where, ir in sorted(places.items(), key=lambda item: -item[1])[: args.top]:
        print(f"  {100 * ir / all_ir:5.1f}% {ir / particle_steps:7.1f} Ir/ps  "
              f"{pass_of(where):<18} {short_name(where)}")
    return 0


def short_name(where):
    """file:function without the folders, the return type and the arguments."""
    source, _, function = where.partition(":")
    clone = re.search(r"\[clone [^\]]*\]", function)
    function = re.sub(r" ?\[clone [^\]]*\]", "", function).replace("(anonymous namespace)::", "")
    depth, name = 0, ""
    for ch in function:  # drop everything inside parentheses and angle brackets
        if ch in "(<":
            depth += 1
        elif ch in ")>":
            depth -= 1
        elif depth == 0:
            name += ch
    name = name.strip().removesuffix(" const")
    name = name.split(" ")[-1] if " " in name else name
    return f"{source.rsplit('/', 1)[-1]}:{name.strip()}" + (f" {clone.group(0)}" if clone else "")


if __name__ == "__main__":
    sys.exit(main())
