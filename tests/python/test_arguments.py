"""The module's arguments at their edges: a wrong type is one TypeError line naming the
argument, a whole float is that whole number, a radius beyond the cut-off is refused, every
path may be str, bytes or os.PathLike, and write_lammps writes both files or neither."""

import math
import os
import pathlib
import tempfile
import unittest
import warnings

import numpy

import ljlab

from support import run_tool


def system():
    return ljlab.System(seed=1)


# (the function's name in the message, a call with the wrong value, the argument, its kind)
INT, FLOAT, TRUTH, PATH = "int", "float", "bool", "str, bytes or os.PathLike"
CALLS = [
    ("System", lambda v: ljlab.System(particles=v), "particles", INT),
    ("System", lambda v: ljlab.System(density=v), "density", FLOAT),
    ("System", lambda v: ljlab.System(radius=v), "radius", FLOAT),
    ("System", lambda v: ljlab.System(time_step=v), "time_step", FLOAT),
    ("System", lambda v: ljlab.System(max_velocity=v), "max_velocity", FLOAT),
    ("System", lambda v: ljlab.System(seed=v), "seed", INT),
    ("System", lambda v: ljlab.System(threads=v), "threads", INT),
    ("run", lambda v: system().run(v), "steps", INT),
    ("run", lambda v: system().run(10, runs=v), "runs", INT),
    ("run", lambda v: system().run(10, every=v), "every", INT),
    ("run", lambda v: system().run(10, samples=v), "samples", TRUTH),
    ("run", lambda v: system().run(10, progress=v), "progress", "bool or None"),
    ("run", lambda v: system().run(10, temperature=v), "temperature", FLOAT),
    ("run", lambda v: system().run(10, temperature=1, equilibrate=v), "equilibrate", INT),
    ("sweep", lambda v: system().sweep(v, 10), "points", INT),
    ("sweep", lambda v: system().sweep(2, v), "equilibrate", INT),
    ("sweep", lambda v: system().sweep(2, 10, repeat=v), "repeat", INT),
    ("sweep", lambda v: system().sweep(2, 10, keep_going=v), "keep_going", TRUTH),
    ("sweep", lambda v: system().sweep(2, 10, every=v), "every", INT),
    ("sweep", lambda v: system().sweep(2, 10, samples=v), "samples", TRUTH),
    ("save_state", lambda v: system().save_state(v), "path", PATH),
    ("load_state", lambda v: ljlab.System.load_state(v), "path", PATH),
    ("load_state", lambda v: ljlab.System.load_state("x.state", threads=v), "threads", INT),
    ("write_lammps", lambda v: system().write_lammps(v), "data", PATH),
    ("write_lammps", lambda v: system().write_lammps("x.data", v), "script", PATH),
    ("write_lammps", lambda v: system().write_lammps("x.data", steps=v), "steps", INT),
]
# The numbers that may be None.
OPTIONAL = ("seed", "temperature", "equilibrate")
# Values of no kind above (None and bools where they are not taken).
WRONG = ["50", b"50", [1], {}, object()]


class WrongTypes(unittest.TestCase):
    def setUp(self):
        # Where a call that should be refused would write, were it taken.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.addCleanup(os.chdir, os.getcwd())
        os.chdir(folder.name)

    def assertOneLine(self, refused, where, kind, value):
        expected = "%s must be %s, not %s" % (where, kind, type(value).__name__)
        self.assertEqual(str(refused.exception), expected)

    def test_each_argument_of_each_function(self):
        for function, call, name, kind in CALLS:
            wrong = WRONG + ([True] if kind in (INT, FLOAT) else [])
            wrong += [None] if kind in (INT, FLOAT, TRUTH) and name not in OPTIONAL else []
            wrong += [2, 0.0] if kind in (TRUTH, "bool or None") else []
            wrong += [3] if kind == PATH else []
            wrong += [None] if kind == PATH and name != "script" else []
            for value in wrong:
                if kind == PATH and isinstance(value, (str, bytes)):
                    continue  # a path
                with self.subTest(function=function, name=name, value=value):
                    with self.assertRaises(TypeError) as refused:
                        call(value)
                    self.assertOneLine(refused, "%s() argument '%s'" % (function, name), kind,
                                       value)

    def test_the_threads_attribute_callback_and_bounds(self):
        s = system()
        with self.assertRaises(TypeError) as refused:
            s.threads = "2"
        self.assertOneLine(refused, "System.threads", "int", "2")
        for value in (5, "f"):
            with self.subTest(callback=value), self.assertRaises(TypeError) as refused:
                s.run(10, every=1, callback=value)
            self.assertOneLine(refused, "run() argument 'callback'", "callable or None", value)
        for bounds, words in (("fast", "must be a sequence of floats or None, not str"),
                              (3.0, "must be a sequence of floats or None, not float"),
                              ([1.0, "2"], "must hold floats, not str"),
                              ([None], "must hold floats, not NoneType")):
            with self.subTest(bounds=bounds), self.assertRaises(TypeError) as refused:
                s.sweep(velocity_bounds=bounds)
            self.assertEqual(str(refused.exception),
                             "sweep() argument 'velocity_bounds' " + words)
        # An __index__ of its own that raises: its exception passes on.
        class Index:
            def __index__(self):
                raise RuntimeError("its own")

        with self.assertRaisesRegex(RuntimeError, "its own"):
            s.run(Index())
        self.assertEqual(len(s.run(5)), 1)  # nothing above broke the system


class WholeFloats(unittest.TestCase):
    """A count written as a float is that count; one that is not whole is refused."""

    def test_a_whole_float_gives_the_whole_numbers_bits(self):
        cases = [
            # (with whole floats, with ints)
            (lambda: ljlab.System(particles=64.0, seed=2.0).run(1e2, runs=2.0, every=10.0),
             lambda: ljlab.System(particles=64, seed=2).run(100, runs=2, every=10)),
            (lambda: ljlab.System(seed=3).sweep(2.0, 4e1, repeat=numpy.float64(1)),
             lambda: ljlab.System(seed=3).sweep(2, 40, repeat=1)),
            (lambda: ljlab.System(particles=numpy.int64(50), seed=numpy.int32(1)).run(
                numpy.uint16(30)), lambda: ljlab.System(particles=50, seed=1).run(30)),
        ]
        for floats, ints in cases:
            with self.subTest(line=floats.__code__.co_firstlineno):
                self.assertEqual(floats(), ints())

    def test_a_float_that_is_not_whole_is_refused_naming_the_argument(self):
        s = system()
        calls = [
            (lambda v: s.run(v), "steps"),
            (lambda v: s.run(10, runs=v), "runs"),
            (lambda v: s.run(10, every=v), "every"),
            (lambda v: s.sweep(v), "points"),
            (lambda v: ljlab.System(particles=v), "particles"),
            (lambda v: ljlab.System(seed=v), "seed"),
            (lambda v: s.write_lammps("x.data", steps=v), "steps"),
        ]
        for call, name in calls:
            for value in (100.5, 1e-3, math.nan, math.inf, -math.inf):
                with self.subTest(name=name, value=value):
                    with self.assertRaises(ValueError) as refused:
                        call(value)
                    self.assertEqual(str(refused.exception),
                                     "%s=%r: give a whole number" % (name, value))
        self.assertEqual(s.step, 0)  # refused before any step


class RadiusBeyondTheCutOff(unittest.TestCase):
    def test_refused_beyond_the_cut_off_and_taken_up_to_it(self):
        for radius, text in ((2.0000000000000004, "2.0000000000000004"), (2.5, "2.5"),
                             (10, "10")):
            with self.subTest(radius=radius), self.assertRaises(ValueError) as refused:
                ljlab.System(radius=radius)
            message = str(refused.exception)
            self.assertTrue(message.startswith(
                "radius: %s is beyond the cut-off 2 of the Lennard-Jones potential" % text))
            self.assertIn("hard disks", message)
        self.assertEqual(ljlab.System(radius=2.0, seed=1).radius, 2.0)

    def test_a_state_file_beyond_it_loads_with_a_warning(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "wide.state")
            run_tool("--seed", "1", "--radius", "10", "--save-state", path, "run", "--steps", "5")
            with self.assertWarns(RuntimeWarning) as warned:
                loaded = ljlab.System.load_state(path)
            self.assertIn("radius: 10 is beyond the cut-off 2", str(warned.warning))
            self.assertEqual(loaded.radius, 10)


class PathKinds(unittest.TestCase):
    """Every path argument takes str, bytes (the file system's bytes) and os.PathLike."""

    class Custom:
        def __init__(self, path):
            self.path = path

        def __fspath__(self):
            return self.path

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def kinds(self, name):
        path = os.path.join(self.folder.name, name)
        return [path, os.fsencode(path), pathlib.Path(path), self.Custom(path),
                self.Custom(os.fsencode(path))]

    def test_save_load_and_lammps_with_each_kind(self):
        s = system()
        s.run(20)
        s.save_state(os.path.join(self.folder.name, "reference.state"))
        with open(os.path.join(self.folder.name, "reference.state"), "rb") as f:
            reference = f.read()
        for k, path in enumerate(self.kinds("x.state")):
            with self.subTest(kind=type(path).__name__, k=k):
                s.save_state(path)
                self.assertEqual(sorted(os.listdir(self.folder.name)),
                                 ["reference.state", "x.state"])
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), reference)
                self.assertEqual(ljlab.System.load_state(path).positions.tolist(),
                                 s.positions.tolist())
                os.remove(path)
        for data, script in zip(self.kinds("x.data"), reversed(self.kinds("x.in"))):
            with self.subTest(data=type(data).__name__, script=type(script).__name__):
                s.write_lammps(data, script)
                with open(os.path.join(self.folder.name, "x.in")) as f:
                    read = [line for line in f if line.startswith("read_data ")]
                self.assertEqual(len(read), 1)
                self.assertTrue(read[0].rstrip().endswith("x.data"), read[0])
                self.assertNotIn("b'", read[0])
                for name in ("x.data", "x.in"):
                    os.remove(os.path.join(self.folder.name, name))

    def test_a_name_that_is_no_utf8_is_the_bytes_given(self):
        name = os.path.join(os.fsencode(self.folder.name), b"\xff\xfe.state")
        system().save_state(name)
        self.assertIn(b"\xff\xfe.state", os.listdir(os.fsencode(self.folder.name)))
        self.assertEqual(ljlab.System.load_state(name).particles, 50)


class LammpsBothOrNeither(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def inside(self, name):
        return os.path.join(self.folder.name, name)

    def test_a_file_that_cannot_be_written_leaves_neither(self):
        os.mkdir(self.inside("folder.in"))
        with open(self.inside("old.data"), "w") as f:
            f.write("old")
        cases = [
            # (data, script, words of the refusal)
            (self.inside("x.data"), self.inside("folder.in"), "is a folder"),
            (self.inside("x.data"), "/dev/full", "No space left on device"),
            ("/dev/full", self.inside("x.in"), "No space left on device"),
            (self.inside("old.data"), "/dev/full", "No space left on device"),
        ]
        s = system()
        for data, script, words in cases:
            with self.subTest(data=data[-12:], script=script[-12:]):
                with self.assertRaises(OSError) as refused:
                    s.write_lammps(data, script)
                self.assertIn(words, str(refused.exception))
                self.assertEqual(sorted(os.listdir(self.folder.name)),
                                 ["folder.in", "old.data"])
                with open(self.inside("old.data")) as f:
                    self.assertEqual(f.read(), "old")
        s.write_lammps(self.inside("x.data"), self.inside("x.in"))
        self.assertEqual(sorted(os.listdir(self.folder.name)),
                         ["folder.in", "old.data", "x.data", "x.in"])


if __name__ == "__main__":
    unittest.main()
