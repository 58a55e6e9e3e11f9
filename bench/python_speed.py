"""The Python module's speed against ljlab-run's, taking turns, in one sitting.

1. Many small calls: a Python loop of run(10) over `calls` calls at 50 particles against
   `ljlab-run --steps 10 --runs <calls>` (its rows to /dev/null), per step.
2. A large system: 10^5 particles at density 0.8 on one thread, run(S) from Python against
   ljlab-run, per step from the difference of two lengths (set-up left out).
3. Two systems of 10^5 particles on two Python threads against one alone (300 steps each,
   one thread each): the throughput ratio (2 x one alone) / (both together).

Usage: PYTHONPATH=build/release/python python3 bench/python_speed.py LJLAB_RUN [rounds]
"""

import statistics
import subprocess
import sys
import threading
import time
import warnings

import ljlab

# The lattice's first steps at density 0.8 move the energy: not what is timed here.
warnings.simplefilter("ignore", ljlab.EnergyWarning)

TOOL = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
CALLS = 10000
LARGE = dict(particles=100000, density=0.8, radius=1e-9, max_velocity=4.5, seed=1)
# One thread each: ljlab-run's default is every core, the module's one.
LARGE_ARGS = ["--seed", "1", "--particles", "100000", "--density", "0.8", "--radius", "1e-9",
              "--max-velocity", "4.5", "--threads", "1"]
SHORT, LONG = 20, 120
PAIR = 300  # steps of each system on its thread


def timed(f):
    start = time.perf_counter()
    f()
    return time.perf_counter() - start


def tool(*args):
    subprocess.run([TOOL, *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def python_small():
    system = ljlab.System(seed=1)
    for _ in range(CALLS):
        system.run(10)


def python_large(steps):
    ljlab.System(**LARGE).run(steps)


def two_threads():
    systems = [ljlab.System(**LARGE), ljlab.System(**dict(LARGE, seed=2))]
    threads = [threading.Thread(target=s.run, args=(PAIR,)) for s in systems]
    start = time.perf_counter()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return time.perf_counter() - start


def one_alone():
    system = ljlab.System(**LARGE)
    return timed(lambda: system.run(PAIR))


def main():
    small = {"python": [], "ljlab-run": []}
    large = {"python": [], "ljlab-run": []}
    pair = {"one": [], "two": []}
    for _ in range(ROUNDS):
        small["python"].append(timed(python_small) / (10 * CALLS))
        small["ljlab-run"].append(timed(lambda: tool("--seed", "1", "run", "--steps", "10",
                                                     "--runs", str(CALLS))) / (10 * CALLS))
        large["python"].append((timed(lambda: python_large(LONG)) -
                                timed(lambda: python_large(SHORT))) / (LONG - SHORT))
        large["ljlab-run"].append(
            (timed(lambda: tool(*LARGE_ARGS, "run", "--steps", str(LONG))) -
             timed(lambda: tool(*LARGE_ARGS, "run", "--steps", str(SHORT)))) / (LONG - SHORT))
        pair["one"].append(one_alone())
        pair["two"].append(two_threads())
    med = statistics.median
    print("per step, medians of %d rounds (each round: python, then ljlab-run)" % ROUNDS)
    for name, table in (("50 particles, run(10) x %d" % CALLS, small),
                        ("10^5 particles, density 0.8, 1 thread", large)):
        p, t = med(table["python"]), med(table["ljlab-run"])
        print(f"{name}: python {p * 1e6:.2f} us, ljlab-run {t * 1e6:.2f} us, "
              f"python / ljlab-run = {p / t:.3f}")
        print("  rounds python    " + " ".join(f"{x * 1e6:.2f}" for x in table["python"]))
        print("  rounds ljlab-run " + " ".join(f"{x * 1e6:.2f}" for x in table["ljlab-run"]))
    one, two = med(pair["one"]), med(pair["two"])
    print(f"two 10^5 systems on two threads: one alone {one:.3f} s, both together {two:.3f} s "
          f"for {PAIR} steps each: throughput x{2 * one / two:.2f}")
    print("  rounds one " + " ".join(f"{x:.3f}" for x in pair["one"]))
    print("  rounds two " + " ".join(f"{x:.3f}" for x in pair["two"]))


if __name__ == "__main__":
    main()
