"""Random calls over the whole public module: types and values of every kind to the
constructor, run, sweep, load_state, save_state, write_lammps, the distributions, the arrays,
the properties and to_ase, for a given time; then the counts.

Each call runs in a worker process under a time bound: a worker that dies by a signal is a
crash and is replaced. A call past the bound gets SIGINT, as Ctrl-C in a notebook: one that
then ends (long work, a wait for a FIFO's other end) is counted as interrupted; one that does
not end within a grace is a hang (killed and replaced). A call is drawn from its seed alone,
so a crash's call is printed again from the parent.

Usage: PYTHONPATH=build/release/python python3 bench/python_fuzz.py [--seconds 300]
       [--workers 4] [--bound 10] [--seed S]
"""

import argparse
import math
import multiprocessing
import multiprocessing.connection
import os
import random
import resource
import signal
import sys
import tempfile
import time
import warnings
from collections import Counter

INTS = [0, 1, -1, 2, 3, 7, 50, 250, 1000, 2**31 - 1, 2**31, -2**31, 2**63, -2**63 - 1, 10**6,
        10**6 + 1, 2**70]
FLOATS = [0.0, -0.0, 1.0, 0.05, 0.8, 0.9, 0.002, 0.1, 5.0, 1e-300, 5e-324, 1e300,
          1.7976931348623157e308, math.nan, math.inf, -math.inf, -1.0, 1e-9, 2147483648.0]
NAMES = ["particles", "density", "radius", "time_step", "max_velocity", "seed", "threads"]
TYPICAL = dict(particles=[50, 250, 2000, 5000], density=[0.05, 0.3, 0.8], radius=[0.9, 0.001],
               time_step=[0.002, 0.01, 0.1], max_velocity=[1.0, 5.0, 20.0], threads=[1, 2])
PROPERTIES = ["positions", "velocities", "accelerations", "box", "time", "step", "particles",
              "density", "radius", "time_step", "max_velocity", "seed", "initial_energy",
              "threads"]


class Weird:
    """An object that pretends to be a number and a path, and fails when asked."""

    def __index__(self):
        raise ZeroDivisionError("index")

    def __float__(self):
        return math.nan

    def __fspath__(self):
        return "/nonexistent/" + "x" * 300


def value(rng, folder, systems, depth=0):
    """A value of a random kind, biased to the edges of what the module accepts."""
    kind = rng.randrange(12)
    if kind < 3:
        return rng.choice(INTS) if rng.random() < 0.6 else rng.randint(-10, 300)
    if kind < 6:
        return rng.choice(FLOATS) if rng.random() < 0.6 else rng.uniform(-1, 10)
    if kind == 6:
        return rng.choice([None, True, False, "", "50", "nan", "\0", "é" * 3])
    if kind == 7:
        return path(rng, folder)
    if kind == 8 and depth < 2:
        return [value(rng, folder, systems, depth + 1) for _ in range(rng.randrange(4))]
    if kind == 9:
        return rng.choice([Weird(), object(), b"\xff\xfe", {"a": 1}, 1j, lambda *a: None])
    if kind == 10:
        return callback(rng, systems)
    return rng.choice(systems) if systems else None


def path(rng, folder):
    choices = ["/dev/null", "/dev/full", "/dev/stdout", folder, "/nonexistent/x.state",
               "x" * 300, "", os.path.join(folder, "s.state"), os.path.join(folder, "junk"),
               os.path.join(folder, "fifo"), os.path.join(folder, "t.data")]
    return rng.choice(choices)


def callback(rng, systems):
    """A run's callback: quiet, raising, or calling back into a system."""
    kind = rng.randrange(4)
    if kind == 0:
        return lambda s, info: None
    if kind == 1:
        return lambda s, info: 1 / 0
    if kind == 2:
        return lambda s, info: s.run(1)
    return lambda s, info: (s.positions[0, 0], s.speeds())


def small(rng, folder, systems, top=200):
    """Mostly a modest whole number, sometimes anything."""
    return rng.randint(0, top) if rng.random() < 0.8 else value(rng, folder, systems)


def keywords(rng, folder, systems, names):
    return {n: value(rng, folder, systems) for n in names if rng.random() < 0.4}


def make_call(rng, folder, systems):
    """(description, thunk) of one random call."""
    import ljlab

    kind = rng.randrange(14)
    if kind < 2 or not systems:
        if rng.random() < 0.5:  # a system a course would make, pushed to its edges
            kw = {n: rng.choice(v) for n, v in TYPICAL.items() if rng.random() < 0.6}
        else:
            kw = {n: value(rng, folder, systems) for n in NAMES if rng.random() < 0.4}
        if rng.random() < 0.7:
            kw["seed"] = rng.randrange(100)
        return f"System(**{kw!r})", lambda: systems.append(ljlab.System(**kw))
    if kind == 2:
        p, t = path(rng, folder) if rng.random() < 0.8 else value(rng, folder, systems), \
            value(rng, folder, systems) if rng.random() < 0.3 else 1
        return f"System.load_state({p!r}, {t!r})", lambda: systems.append(
            ljlab.System.load_state(p, t))
    s = rng.choice(systems)
    on = f"System(particles={s.particles}, density={s.density}, time_step={s.time_step}, " \
         f"seed={s.seed}).step {s.step}: "
    text, thunk = method_call(rng, folder, systems, s, kind)
    return on + text, thunk


def method_call(rng, folder, systems, s, kind):
    """(description, thunk) of a call on the system `s`."""
    import ljlab

    if kind == 3:
        args = [small(rng, folder, systems)] + ([small(rng, folder, systems, 3)]
                                                if rng.random() < 0.3 else [])
        kw = keywords(rng, folder, systems, ["every", "callback", "progress", "samples"])
        if rng.random() < 0.3:
            kw["samples"] = True
        return f"run(*{args!r}, **{kw!r})", lambda: s.run(*args, **kw)
    if kind == 4:
        args = [small(rng, folder, systems, 3), small(rng, folder, systems, 100)]
        kw = keywords(rng, folder, systems, ["repeat", "velocity_bounds", "keep_going", "every",
                                             "callback", "progress", "samples"])
        return f"sweep(*{args!r}, **{kw!r})", lambda: s.sweep(*args, **kw)
    if kind == 5:
        name = rng.choice(PROPERTIES)
        return f".{name}", lambda: getattr(s, name)
    if kind == 6:
        v = value(rng, folder, systems)
        name = rng.choice(PROPERTIES)
        return f".{name} = {v!r}", lambda: setattr(s, name, v)
    if kind == 7:
        return "speeds()", s.speeds
    if kind == 8:
        return "pair_distribution()", s.pair_distribution
    if kind == 9:
        p = path(rng, folder) if rng.random() < 0.8 else value(rng, folder, systems)
        return f"save_state({p!r})", lambda: s.save_state(p)
    if kind == 10:
        args = [path(rng, folder)] + [value(rng, folder, systems) for _ in range(rng.randrange(3))]
        return f"write_lammps(*{args!r})", lambda: s.write_lammps(*args)
    if kind == 11:
        target = s if rng.random() < 0.8 else value(rng, folder, systems)
        return f"to_ase({target!r})", lambda: ljlab.to_ase(target)
    # The arrays: indexing, reading, writing (they are read-only views).
    name = rng.choice(["positions", "velocities", "accelerations"])
    index = value(rng, folder, systems)
    write = rng.random() < 0.3
    return f"{name}[{index!r}]{' = 1' if write else ''}", lambda: array_call(s, name, index, write)


def array_call(system, name, index, write):
    a = getattr(system, name)
    if write:
        a[index] = 1.0
    return a[index].sum()


def prepare(folder):
    with open(os.path.join(folder, "junk"), "wb") as f:
        f.write(bytes(range(256)) * 4)
    fifo = os.path.join(folder, "fifo")
    if not os.path.exists(fifo):
        os.mkfifo(fifo)


def worker(conn, folder):
    """Draws and makes the calls the parent names by seed: says each call, then its outcome."""
    import ljlab

    quiet = os.open(os.devnull, os.O_WRONLY)  # progress bars and warnings are not counted
    os.dup2(quiet, 1)
    os.dup2(quiet, 2)
    warnings.simplefilter("ignore")
    os.chdir(folder)  # relative paths (texts drawn as paths) land in the worker's folder
    systems = [ljlab.System(seed=1)]
    prepare(folder)
    while True:
        signal.signal(signal.SIGINT, signal.SIG_IGN)  # a late interrupt between calls is lost
        rng = random.Random(conn.recv())
        text, thunk = make_call(rng, folder, systems)
        conn.send(text)
        signal.signal(signal.SIGINT, signal.default_int_handler)
        try:
            thunk()
            outcome = "ok"
        except BaseException as e:  # the module's faults and interrupts included
            outcome = type(e).__name__
        del systems[:-8]  # a few systems kept, so that calls build on earlier ones
        conn.send((outcome, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss))


class Slot:
    """One worker process, its pipe and its call under way."""

    def __init__(self, context, folder):
        self.context, self.folder = context, folder
        self.conn, child = context.Pipe()
        self.process = context.Process(target=worker, args=(child, folder), daemon=True)
        self.process.start()
        child.close()
        self.text, self.deadline = None, math.inf

    def give(self, seed, bound):
        self.text, self.deadline, self.interrupted = "?", time.monotonic() + bound, False
        self.conn.send(seed)

    def interrupt(self, grace):
        """Ctrl-C for a call past its bound; it has `grace` seconds to end."""
        os.kill(self.process.pid, signal.SIGINT)
        self.interrupted, self.deadline = True, time.monotonic() + grace

    def end(self):
        if self.process.is_alive():
            self.process.kill()
        self.process.join()
        self.conn.close()

    def again(self):
        """The worker ended, and a fresh one in its place."""
        self.end()
        return Slot(self.context, self.folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--bound", type=float, default=10, help="seconds a call may take")
    parser.add_argument("--grace", type=float, default=5, help="seconds to end after SIGINT")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    context = multiprocessing.get_context("fork")
    rng = random.Random(args.seed)
    outcomes, interrupted, crashes, hangs = Counter(), Counter(), [], []
    calls = peak = 0
    end = time.monotonic() + args.seconds
    with tempfile.TemporaryDirectory() as root:
        slots = []
        for k in range(args.workers):
            os.mkdir(os.path.join(root, str(k)))
            slots.append(Slot(context, os.path.join(root, str(k))))
            slots[-1].give(rng.getrandbits(48), args.bound)
        while time.monotonic() < end:
            wait = max(0.0, min(min(s.deadline for s in slots), end) - time.monotonic())
            ready = multiprocessing.connection.wait([s.conn for s in slots], timeout=wait)
            for k, slot in enumerate(slots):
                if slot.conn in ready:
                    try:
                        message = slot.conn.recv()
                    except EOFError:  # the worker died in the call
                        slot.process.join()
                        code = slot.process.exitcode
                        name = signal.Signals(-code).name if code and code < 0 else f"exit {code}"
                        crashes.append((name, slot.text))
                        calls += 1
                        slots[k] = slot = slot.again()
                        slot.give(rng.getrandbits(48), args.bound)
                        continue
                    if isinstance(message, str):
                        slot.text = message
                        continue
                    outcome, rss = message
                    if slot.interrupted:
                        interrupted[called(slot.text)] += 1
                    else:
                        outcomes[outcome] += 1
                    peak = max(peak, rss)
                    calls += 1
                    slot.give(rng.getrandbits(48), args.bound)
                elif time.monotonic() > slot.deadline and not slot.interrupted:
                    slot.interrupt(args.grace)
                elif time.monotonic() > slot.deadline:
                    hangs.append(slot.text)
                    calls += 1
                    slots[k] = slot = slot.again()
                    slot.give(rng.getrandbits(48), args.bound)
        for slot in slots:
            slot.end()
    peak = max(peak, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
    report(args, calls, outcomes, interrupted, crashes, hangs, peak)


def called(text):
    """The call's name in its text ("run" for "System(...).run(10)")."""
    return text.split(": ", 1)[-1].split("(")[0].rsplit(".", 1)[-1]


def report(args, calls, outcomes, interrupted, crashes, hangs, peak):
    print(f"seed {args.seed}, {args.seconds:g} s, {args.workers} workers, {args.bound:g} s a call")
    print(f"calls: {calls}")
    print(f"returned: {outcomes.pop('ok', 0)}")
    print("exceptions: " + ", ".join(f"{n} {c}" for n, c in outcomes.most_common()))
    print(f"crashes (signals): {len(crashes)} {dict(Counter(s for s, _ in crashes))}")
    print(f"past {args.bound:g} s and ended by SIGINT: {sum(interrupted.values())} "
          f"{dict(interrupted)}")
    print(f"hangs (not ended {args.grace:g} s after SIGINT): {len(hangs)}")
    print(f"peak memory of a worker: {peak / 1024:.0f} MB")
    print(f"crashes by call: {dict(Counter(called(t) for _, t in crashes))}")
    print(f"hangs by call: {dict(Counter(called(t) for t in hangs))}")
    for sig, text in crashes[:8]:
        print(f"  crash {sig}: {text}")
    for text in hangs[:8]:
        print(f"  hang: {text}")


if __name__ == "__main__":
    sys.exit(main())
