"""Whatever a user passes is refused with a Python exception naming what and why, never a
crash (this file also runs under the sanitizers)."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

import numpy

import ljlab

POSITIVE = "All the inputs must be positive!"
RUN_STEPS = "The input must be a positive Integer!"
SWEEP_STEPS = "The input must be a positive integer!"

# (what is passed, the exception, words of its message)
CONSTRUCTION = [
    (dict(particles=0), ValueError, "particles=0: " + POSITIVE),
    (dict(particles=-3), ValueError, "particles=-3: " + POSITIVE),
    (dict(particles=1000001), ValueError, "must not exceed 1000000!"),
    (dict(particles=2**70), ValueError,
     "particles=1180591620717411303424: The number of particles must not exceed"),
    (dict(particles=2.5), ValueError, "particles=2.5: give a whole number"),
    (dict(particles="50"), TypeError, "argument 'particles' must be int, not str"),
    (dict(particles=None), TypeError, "must be int, not NoneType"),
    (dict(particles=1), ValueError, "less than one lattice row"),
    (dict(density=0), ValueError, "density=0.0: " + POSITIVE),
    (dict(density=-0.5), ValueError, "density=-0.5: " + POSITIVE),
    (dict(density=float("nan")), ValueError, "density=nan: " + POSITIVE),
    (dict(density=float("inf")), ValueError, "too large or too small"),
    (dict(density=1e-300), ValueError, "is too small: a box side would exceed"),
    (dict(density=100.0), ValueError, "a side of 0 holds no particle"),
    (dict(density="thick"), TypeError, "argument 'density' must be float, not str"),
    (dict(radius=0), ValueError, "radius=0.0: " + POSITIVE),
    (dict(time_step=-0.002), ValueError, "time_step=-0.002: " + POSITIVE),
    (dict(max_velocity=float("-inf")), ValueError, "max_velocity=-inf: " + POSITIVE),
    (dict(max_velocity=1e200), ljlab.ArithmeticFault, "Floating point overflow"),
    (dict(seed=-1), ValueError, "seed=-1: give a seed from 0 to 2147483647"),
    (dict(seed=2**31), ValueError, "seed=2147483648"),
    (dict(seed=1.5), ValueError, "seed=1.5: give a whole number"),
    (dict(threads=0), ValueError, "threads=0"),
    (dict(threads=10**6), ValueError, "threads=1000000"),
]

WORK = [
    (lambda s: s.run(0), ValueError, "steps=0: " + RUN_STEPS),
    (lambda s: s.run(-5), ValueError, "steps=-5: " + RUN_STEPS),
    (lambda s: s.run(2**40), ValueError, "steps=1099511627776"),
    (lambda s: s.run(10, runs=0), ValueError, "runs=0: " + RUN_STEPS),
    (lambda s: s.run(10, every=-1), ValueError, "every=-1"),
    (lambda s: s.run(10, 2, 3), TypeError, "incompatible"),
    (lambda s: s.run(10, every=1, callback=5), TypeError, "must be callable or None, not int"),
    (lambda s: s.run(10, every=1, callback=lambda: None), TypeError, "positional argument"),
    (lambda s: s.sweep(points=0), ValueError, "points=0: " + SWEEP_STEPS),
    (lambda s: s.sweep(equilibrate=0), ValueError, "equilibrate=0: " + SWEEP_STEPS),
    (lambda s: s.sweep(repeat=-2), ValueError, "repeat=-2: " + SWEEP_STEPS),
    (lambda s: s.sweep(velocity_bounds=[]), ValueError, "velocity_bounds=[]"),
    (lambda s: s.sweep(velocity_bounds=[1, -2]), ValueError, "velocity_bounds=-2.0"),
    (lambda s: s.sweep(velocity_bounds=[float("nan")]), ValueError, "velocity_bounds=nan"),
    (lambda s: s.sweep(velocity_bounds="fast"), TypeError, "a sequence of floats or None, not str"),
    (lambda s: s.run(10, temperature=0), ValueError, "temperature=0.0: " + POSITIVE),
    (lambda s: s.run(10, temperature=float("nan")), ValueError, "temperature=nan: " + POSITIVE),
    (lambda s: s.run(10, equilibrate=100), ValueError,
     "equilibrate=100: a run equilibrates only at a temperature"),
    (lambda s: s.run(10, temperature=1, equilibrate=0), ValueError, "equilibrate=0"),
    (lambda s: s.sweep(temperatures=[]), ValueError, "temperatures=[]"),
    (lambda s: s.sweep(temperatures=[1, -2]), ValueError, "temperatures=-2.0: " + POSITIVE),
    (lambda s: s.sweep(temperatures=[1], velocity_bounds=[1]), ValueError, "not both"),
    (lambda s: s.sweep(temperatures=[1.0] * 1001), ValueError, "at most 1000 temperatures"),
    (lambda s: setattr(s, "threads", -1), ValueError, "threads=-1"),
    (lambda s: setattr(s, "time", 3.0), AttributeError, ""),
    (lambda s: s.save_state("/"), OSError, "'/'"),
    (lambda s: s.save_state("/no/such/folder/x.state"), OSError, "/no/such/folder"),
    (lambda s: s.save_state(3), TypeError, "int"),
    (lambda s: s.write_lammps("/no/such/folder/x.data"), OSError, "/no/such/folder"),
    (lambda s: s.write_lammps("x.data", steps=0), ValueError, "steps=0"),
]

STATES = [
    # (file contents, words of the refusal)
    (b"", "line 1: the file is empty"),
    (b"my notes\n", "line 1: expected three whole numbers"),
    (b"\x00\xff\xfe binary" * 100, "line 1"),
    (b"3 10 10\n1 1 0 0\n2 2 0 0\n", "line 3: the file ends after 2 of 3 particle lines"),
    (b"2 10 10\n1 1 0 0\n1 1 0 0\n", "lines 2 and 3: two particles at the same position"),
    (b"1 10 10\nnan 1 0 0\n", "line 2: 'nan' is not a finite number"),
    (b"2 10 10\n0 1 0 0\n10 1 0 0\n", "lines 2 and 3: two particles at the same position"),
    (b"2 10 10\n3 -9 0 0\n13 1 0 0\n", "lines 2 and 3: two particles at the same position"),
    (b"# time 1e300\n1 10 10\n1 1 0 0\n",
     "state file '{path}': its time 1e+300 over the time step 0.002 is 5e+302 steps"),
    (b"2000000 10 10\n", "the particle count must be from 1 to 1000000"),
    (b"1 0 10\n1 1 0 0\n", "the box sides must be at least 1"),
    (b"1 10 10\n" + b"1" * 100000 + b"\n", "line 2"),
]


class HostileArguments(unittest.TestCase):
    def test_construction(self):
        for kwargs, error, words in CONSTRUCTION:
            with self.subTest(kwargs=kwargs):
                with self.assertRaises(error) as refused:
                    ljlab.System(**kwargs)
                self.assertIn(words, str(refused.exception))

    def test_work_and_files(self):
        system = ljlab.System(seed=1)
        for call, error, words in WORK:
            with self.subTest(call=call.__code__.co_firstlineno):
                with self.assertRaises(error) as refused:
                    call(system)
                self.assertIn(words, str(refused.exception))
        self.assertEqual(len(system.run(5)), 1)  # nothing above broke the system

    def test_states(self):
        with tempfile.TemporaryDirectory() as folder:
            for k, (contents, words) in enumerate(STATES):
                path = os.path.join(folder, "%d.state" % k)
                with open(path, "wb") as f:
                    f.write(contents)
                with self.subTest(contents=contents[:40]):
                    with self.assertRaises(ValueError) as refused:
                        ljlab.System.load_state(path)
                    self.assertIn(words.format(path=path), str(refused.exception))
            for path in (folder, os.path.join(folder, "missing.state")):
                with self.subTest(path=path):
                    with self.assertRaises(ValueError) as refused:
                        ljlab.System.load_state(path)
                    self.assertIn(path, str(refused.exception))
            with self.assertRaises(TypeError):
                ljlab.System.load_state(None)


class StatesLoadBack(unittest.TestCase):
    """Every state save_state writes loads again; one that could not is not written."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "s.state")

    def tearDown(self):
        self.folder.cleanup()

    def test_a_blow_up_loads_into_the_box(self):
        system = ljlab.System(particles=50, seed=1, time_step=0.5)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            system.run(10)
        box = numpy.array(system.box)
        self.assertTrue(((system.positions < 0) | (system.positions > box)).any())
        system.save_state(self.path)
        loaded = ljlab.System.load_state(self.path)
        self.assertEqual(loaded.step, 10)
        inside = loaded.positions
        self.assertTrue(((inside >= 0) & (inside <= box)).all())
        # Whole box lengths from where they were, each axis by its own side.
        lengths = (system.positions - inside) / box
        numpy.testing.assert_allclose(lengths, numpy.round(lengths), atol=1e-9)

    def test_files_of_other_editors_and_far_positions_load(self):
        with open(self.path, "wb") as f:
            f.write(b"\xef\xbb\xbf# time 0.2\n2 10 10\n-0.5 41 0 0\n1e300 4 0 0\n")
        loaded = ljlab.System.load_state(self.path)
        self.assertEqual(loaded.step, 100)
        self.assertEqual(loaded.positions.tolist(), [[9.5, 1.0], [1e300 % 10, 4.0]])

    def test_a_state_that_could_not_load_is_not_saved(self):
        # After a fault (the particles as it left them) and after a flight of 10^16 box
        # lengths (too few digits left to tell two particles apart in the box).
        faulted = ljlab.System(seed=1, time_step=1e300)
        with self.assertRaises(ljlab.ArithmeticFault):
            faulted.run(10)
        flown = ljlab.System(particles=50, seed=1, time_step=1e16)
        flown.run(5)
        for system in (faulted, flown):
            with self.assertRaises(OSError) as refused:
                system.save_state(self.path)
            self.assertIn("save_state: '%s' is not written: " % self.path, str(refused.exception))
            self.assertFalse(os.path.exists(self.path))


# A save to a FIFO whose reader never reads, in a process of its own: it prints "waiting",
# then what the interrupt raised.
WAITING_SAVE = """
import os, sys, ljlab
reader = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
system = ljlab.System(particles=20000, density=0.5, seed=1)
print("waiting", flush=True)
try:
    system.save_state(sys.argv[1])
except KeyboardInterrupt as stop:
    print(type(stop).__name__, flush=True)
"""

# A load from a FIFO that no program writes: the same.
WAITING_LOAD = """
import sys, ljlab
print("waiting", flush=True)
try:
    ljlab.System.load_state(sys.argv[1])
except KeyboardInterrupt as stop:
    print(type(stop).__name__, flush=True)
"""


class HostilePaths(unittest.TestCase):
    """Output paths that cannot be written are refused before anything is written."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.fifo = self.inside("fifo")
        os.mkfifo(self.fifo)

    def inside(self, name):
        return os.path.join(self.folder.name, name)

    def test_bad_paths_are_refused_with_a_short_message(self):
        system = ljlab.System(seed=1)
        cases = [
            # (the path, words of the refusal)
            (self.inside("n" * 300), "has a name of 300 characters"),
            (self.inside("f" * 300 + "/x.state"), "has a name of 300"),
            (self.inside("p" * 100 + "/" + "p" * 5000), "characters long"),
            (self.fifo, "is a FIFO that no program is reading"),
            (self.folder.name, "is a folder"),
            (self.inside("missing/x.state"), "is in a folder that does not exist"),
            ("/dev/full", "No space left on device"),
        ]
        for path, words in cases:
            for save in (system.save_state, system.write_lammps):
                with self.subTest(path=path[-60:], save=save.__name__):
                    with self.assertRaises(OSError) as refused:
                        save(path)
                    self.assertIn(words, str(refused.exception))
                    self.assertLess(len(str(refused.exception)), 200)
        # The script is checked before the data file is written.
        with self.assertRaises(OSError):
            system.write_lammps(self.inside("x.data"), self.inside("missing/x.in"))
        self.assertFalse(os.path.exists(self.inside("x.data")))
        with self.assertRaises(ValueError) as same:
            system.write_lammps(self.inside("x.data"), self.inside("./x.data"))
        self.assertIn("it is also the data file", str(same.exception))
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["fifo"])

    def test_devices_fifos_and_names_near_the_limit_are_written(self):
        system = ljlab.System(seed=1)
        near = self.inside("w" * 250)  # its temporary's name is cut short
        system.save_state(near)
        system.save_state("/dev/null")
        with open(near) as saved:
            self.assertIn("# density", saved.read())
        reader = os.open(self.fifo, os.O_RDONLY | os.O_NONBLOCK)
        try:
            system.save_state(self.fifo)
            self.assertIn(b"# density", os.read(reader, 1 << 16))
            self.assertEqual(os.read(reader, 1), b"")  # the end: nothing held open
        finally:
            os.close(reader)
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["fifo", "w" * 250])

    def test_the_interrupt_ends_a_save_or_load_waiting_for_the_other_end(self):
        for script in (WAITING_SAVE, WAITING_LOAD):
            child = subprocess.Popen(
                [sys.executable, "-c", script, self.fifo], stdout=subprocess.PIPE, text=True
            )
            try:
                self.assertEqual(child.stdout.readline(), "waiting\n")
                # Once it sleeps, it is in the wait (the state is made in no time).
                for _ in range(600):
                    with open("/proc/%d/stat" % child.pid) as stat:
                        if stat.read().split()[2] == "S":
                            break
                    time.sleep(0.05)
                child.send_signal(signal.SIGINT)
                out, _ = child.communicate(timeout=20)
            finally:
                child.kill()
            self.assertEqual(out, "KeyboardInterrupt\n")
            self.assertEqual(child.returncode, 0)
            self.assertEqual(os.listdir(self.folder.name), ["fifo"])


if __name__ == "__main__":
    unittest.main()
