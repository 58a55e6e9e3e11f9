#!/usr/bin/env python3
"""A table of hostile inputs against ljlab-run and the module, each in a child process with
a time bound: its exit code, words of its message, and no sanitizer report on its streams.

Usage: hostile_table.py LJLAB_RUN   (the module from PYTHONPATH; both from the same build)
"""

import concurrent.futures
import os
import pathlib
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")
USAGE, WRITE, FAULT = 2, 1, 4
@dataclass
class Case:
    name: str
    args: list  # ljlab-run's arguments, or ["-c", code] for the module
    codes: tuple  # the exit codes a sound program may give
    words: str = ""  # in its standard error (or, for the module, its standard output)
    seconds: float = 30
    never: str = ""  # words that must not be in its messages
    module: bool = False
    files: dict = field(default_factory=dict)  # name -> bytes, or None for a FIFO


def module_case(name, code, words, seconds=30, files=None):
    """The module's case: the code prints what it got; an exception is printed by its type."""
    script = ("import ljlab\ntry:\n" + "".join("    " + line + "\n" for line in code.splitlines())
              + "    print('done')\nexcept Exception as e:\n"
              "    print(type(e).__name__, e)\n")
    return Case(name, ["-c", script], (0,), words, seconds, "", True, files or {})


def state_text(lines, time="0", time_step="0.002", box="10 10"):
    header = ("# ljlab-run 0.1.0 state file\n# density 0.02\n# radius 0.9\n"
              f"# time_step {time_step}\n# max_velocity 5\n# time {time}\n")
    return (header + f"{len(lines)} {box}\n" + "".join(line + "\n" for line in lines)).encode()


TWO = ["2 2 0.1 0 0 0", "6 6 -0.1 0 0 0"]
STEPS = ["run", "--steps", "10"]
FOREVER = ["run", "--steps", "100000000"]  # a refusal must come before the work


def cases():
    long_name = "x" * 300 + ".state"
    return [
        Case("rdf after a blow-up", ["--seed", "1", "--particles", "2000", "--time-step", "0.1",
                                     "--rdf", "r.csv", "run", "--steps", "100"],
             (0, 3, FAULT), seconds=120),
        module_case("samples after a blow-up",
                    "ljlab.System(particles=2000, time_step=0.1, seed=1).run(100, samples=True)",
                    "done", seconds=120),
        Case("a million particles blown up", ["--seed", "1", "--particles", "1000000",
                                              "--time-step", "0.1", "--threads", "4",
                                              "--rdf", "r.csv", "run", "--steps", "30"],
             (3, FAULT), seconds=240),
        Case("max velocity 2147483647", ["--particles", "20000", "--max-velocity", "2147483647",
                                         "run", "--steps", "3"],
             (0, 3, FAULT), "jump across the box", seconds=90),
        Case("radius 2147483648", ["--particles", "50000", "--radius", "2147483648",
                                   "run", "--steps", "3"], (USAGE,), "beyond the cut-off"),
        module_case("module: radius 2**31", "ljlab.System(particles=50000, radius=2**31)",
                    "ValueError radius: 2147483648 is beyond the cut-off"),
        Case("state time past 64-bit steps", ["--load-state", "s.state", *STEPS], (USAGE,),
             "2^53", files={"s.state": state_text(TWO, time="1e30")}),
        Case("state saved after a blow-up", ["--load-state", "blown.state", *STEPS],
             (0, 3, FAULT), files={"blown.state": b"blow-up"}),
        Case("state that could not load again", ["--seed", "1", "--particles", "50",
                                                  "--time-step", "1e16", "--save-state",
                                                  "s.state", *STEPS], (WRITE,),
             "is not written"),
        Case("300-character file name", ["--save-state", long_name, *FOREVER], (WRITE, USAGE),
             "x" * 20, never="x" * 61),
        Case("state to standard output", ["--save-state", "/dev/stdout", *FOREVER],
             (WRITE, USAGE), "standard output"),
        Case("FIFO with no reader", ["--save-state", "fifo", *FOREVER], (WRITE, USAGE),
             "no program is reading", files={"fifo": None}),
        Case("state file with a BOM", ["--load-state", "bom.state", *STEPS], (0, 3),
             files={"bom.state": b"\xef\xbb\xbf" + state_text(TWO)}),
        Case("particles at x=0 and x=Lx", ["--load-state", "edge.state", *STEPS], (USAGE,),
             "same position", files={"edge.state": state_text(["0 5 0 0", "10 5 0 0"])}),
        module_case("module: a callback that runs its own system",
                    "s = ljlab.System(seed=1)\ns.run(10, every=1, callback=lambda t, i: t.run(1))",
                    "a callback cannot call the system it was called from"),
        # Found here: the 32-bit limits of every whole option, texts that are not numbers,
        # files that are not states.
        Case("particles 2147483647", ["--particles", "2147483647", *STEPS], (USAGE,),
             "1000000"),
        Case("particles $7FFFFFFF", ["--particles", "$7FFFFFFF", *STEPS], (USAGE,)),
        Case("particles 2147483648", ["--particles", "2147483648", *STEPS], (USAGE,)),
        Case("particles -2147483648", ["--particles", "-2147483648", *STEPS], (USAGE,)),
        Case("steps 2147483648", ["run", "--steps", "2147483648"], (USAGE,)),
        Case("runs 2147483648", ["run", "--runs", "2147483648"], (USAGE,)),
        Case("threads 2147483647", ["--threads", "2147483647", *STEPS], (USAGE,)),
        Case("digits 2147483647", ["--digits", "2147483647", *STEPS], (USAGE,)),
        Case("thermo every 0", ["--thermo", "t.csv", "--thermo-every", "0", *STEPS], (USAGE,)),
        Case("dump every 2147483647", ["--dump", "d.xyz", "--dump-every", "2147483647", *STEPS],
             (0, 3)),
        Case("seed 2147483647", ["--seed", "2147483647", *STEPS], (0, 3)),
        Case("view 2147483647x2147483647", ["--view", "2147483647x2147483647", *STEPS], (0, 3)),
        Case("view 1x2147483647", ["--view", "1x2147483647", *STEPS], (USAGE,), "side of 0"),
        Case("view 2147483648x1", ["--view", "2147483648x1", *STEPS], (USAGE,), "--view"),
        Case("sweep points 2147483648", ["sweep", "--points", "2147483648"], (USAGE,)),
        Case("sweep equilibrate 2147483647 with no points", ["sweep", "--points", "0",
                                                             "--equilibrate", "2147483647"],
             (USAGE,)),
        Case("density nan", ["--density", "nan", *STEPS], (USAGE,)),
        Case("density inf", ["--density", "inf", *STEPS], (USAGE,)),
        Case("time step 1e999", ["--time-step", "1e999", *STEPS], (USAGE,)),
        Case("max velocity -inf", ["--max-velocity", "-inf", *STEPS], (USAGE,)),
        Case("velocity bounds nan", ["sweep", "--velocity-bounds", "nan"], (USAGE,)),
        Case("empty state file", ["--load-state", "empty.state", *STEPS], (USAGE,),
             files={"empty.state": b""}),
        Case("binary garbage state file", ["--load-state", "junk.state", *STEPS], (USAGE,),
             files={"junk.state": bytes(range(256)) * 8}),
        Case("state with a NaN position", ["--load-state", "nan.state", *STEPS], (USAGE,),
             files={"nan.state": state_text(["nan 2 0 0", "6 6 0 0"])}),
        Case("state promising 2147483647 particles", ["--load-state", "many.state", *STEPS],
             (USAGE,), files={"many.state": b"2147483647 10 10\n1 1 0 0\n"}),
        Case("state box 1e308 wide", ["--load-state", "wide.state", *STEPS], (USAGE,),
             files={"wide.state": state_text(TWO, box="1e308 10")}),
        Case("state from a folder", ["--load-state", ".", *STEPS], (USAGE,)),
        Case("state from /dev/null", ["--load-state", "/dev/null", *STEPS], (USAGE,)),
        module_case("module: garbage state file", "ljlab.System.load_state('junk.state')",
                    "ValueError", files={"junk.state": bytes(range(256)) * 8}),
        module_case("module: state saved to a folder", "ljlab.System(seed=1).save_state('.')",
                    "Error"),
        module_case("module: run of 2**63 steps", "ljlab.System(seed=1).run(2**63)", "Error"),
        module_case("module: sweep of no points", "ljlab.System(seed=1).sweep(0)", "Error"),
    ]


def blown_state(tool, folder, env):
    """A state saved after a blow-up (a time step far too long), from the tool under test."""
    subprocess.run([tool, "--seed", "1", "--particles", "200", "--density", "0.5",
                    "--time-step", "0.1", "--save-state", "blown.state", "run", "--steps", "50"],
                   cwd=folder, env=env, capture_output=True, timeout=120)
    path = pathlib.Path(folder, "blown.state")
    return path.read_bytes() if path.exists() else b""


def child_env(module):
    env = dict(os.environ)
    if not module:
        # ljlab-run carries its sanitizers itself, with the leak check (system libraries'
        # leaks suppressed); the interpreter gets them preloaded and runs without it.
        env.pop("LD_PRELOAD", None)
        env["ASAN_OPTIONS"] = "detect_leaks=1"
        supp = pathlib.Path(__file__).resolve().parents[1] / "lsan.supp"
        env["LSAN_OPTIONS"] = f"suppressions={supp}:print_suppressions=0"
    return env


def run_case(tool, case, blown):
    """What went wrong with the case ("" when it behaved), and what it did: its exit code, its
    time and its last message line."""
    started = time.monotonic()
    problem, done = check_case(tool, case, blown)
    if done is None:
        return problem, ""
    said = (done.stdout if case.module else done.stderr).decode(errors="replace").strip()
    last = said.splitlines()[-1] if said else ""
    seconds = time.monotonic() - started
    return problem, f"exit {done.returncode}, {seconds:.1f} s: {last[:140]}"


def check_case(tool, case, blown):
    """What went wrong with the case, and its completed process (None when it timed out)."""
    with tempfile.TemporaryDirectory() as folder:
        for name, data in case.files.items():
            path = pathlib.Path(folder, name)
            if data is None:
                os.mkfifo(path)
            else:
                path.write_bytes(blown if data == b"blow-up" else data)
        command = [sys.executable, *case.args] if case.module else [tool, *case.args]
        try:
            done = subprocess.run(command, cwd=folder, env=child_env(case.module),
                                  stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=case.seconds)
        except subprocess.TimeoutExpired:
            return f"still running after {case.seconds:g} s", None
    out = done.stdout.decode(errors="replace")
    err = done.stderr.decode(errors="replace")
    report = next((r for r in REPORTS if r in err or r in out), None)
    if report:
        line = next(l for l in (err + out).splitlines() if report in l)
        return f"sanitizer report: {line.strip()[:200]}", done
    if done.returncode not in case.codes:
        return f"exit {done.returncode}, not {case.codes}: {err.strip()[-300:]}", done
    said = out if case.module else err
    if case.module and "done" not in out and "Error" not in out and "Fault" not in out:
        return f"no outcome printed: {err.strip()[-300:]}", done
    if case.words not in said:
        return f"{case.words!r} not in: {said.strip()[-300:]}", done
    if case.never and case.never in said:
        return f"{case.never[:20]!r}... in: {said.strip()[-300:]}", done
    return "", done


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        blown = blown_state(tool, folder, child_env(False))
    table = cases()
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        outcomes = list(pool.map(lambda c: run_case(tool, c, blown), table))
    failed = 0
    for case, (problem, summary) in zip(table, outcomes):
        if problem:
            failed += 1
        print(f"{case.name}: {'FAILED: ' + problem if problem else 'ok'} ({summary})", flush=True)
    print(f"{len(table) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
