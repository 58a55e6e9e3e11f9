"""The module's numbers are ljlab-run's, bit for bit: runs, sweeps, loaded states, distributions,
state files and a large system."""

import contextlib
import math
import os
import tempfile
import unittest

import ljlab
import numpy as np

from support import SANITIZED, run_tool, table, tool_records


def same(a, b):
    """Equal bits, with NaN equal to NaN (ljlab-run prints both as nan)."""
    if isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b):
        return True
    return a == b and type(a) is type(b)


class RecordsAreLjlabRunRows(unittest.TestCase):
    def assertRecords(self, ours, theirs):
        self.assertEqual(len(ours), len(theirs))
        for mine, tool in zip(ours, theirs):
            self.assertEqual(list(mine), list(tool))
            for key in mine:
                self.assertTrue(same(mine[key], tool[key]), (key, mine[key], tool[key]))

    def test_the_first_run_settles_and_later_errors_say_whose_correlations(self):
        system = ljlab.System(seed=4)
        first, *later = system.run(2000, runs=3)
        self.assertEqual(first["pressure_se_status"], "settling")
        self.assertIsNone(first["pressure_se"])
        self.assertIsNone(first["pressure_se_from"])
        for record in later:
            self.assertGreater(record["pressure_se"], 0)
            self.assertIn(record["pressure_se_from"], ("run", "trajectory"))

    def test_runs_and_sweeps(self):
        cases = [
            # (System arguments, ljlab-run options, the work, its options)
            (dict(seed=3), ["--seed", "3"], ("run", dict(steps=200, runs=3)),
             ["run", "--steps", "200", "--runs", "3"]),
            (dict(particles=100, density=0.7, seed=8), ["--seed", "8", "--particles", "100",
             "--density", "0.7"], ("run", dict(steps=30)), ["run", "--steps", "30"]),
            (dict(particles=64, density=0.4, seed=5, max_velocity=3), ["--seed", "5",
             "--particles", "64", "--density", "0.4", "--max-velocity", "3"],
             ("sweep", dict(points=3, equilibrate=60)),
             ["sweep", "--points", "3", "--equilibrate", "60"]),
            (dict(seed=2), ["--seed", "2"],
             ("sweep", dict(equilibrate=40, repeat=2, velocity_bounds=[1.5, 3])),
             ["sweep", "--equilibrate", "40", "--repeat", "2", "--velocity-bounds", "1.5,3"]),
            # A target temperature: the coupled equilibration, then the runs or the points.
            (dict(particles=100, density=0.5, radius=0.001, seed=5), ["--seed", "5",
             "--particles", "100", "--density", "0.5", "--radius", "0.001"],
             ("run", dict(steps=500, runs=2, temperature=1.5, equilibrate=2000)),
             ["run", "--steps", "500", "--runs", "2", "--temperature", "1.5",
              "--equilibrate", "2000"]),
            (dict(particles=64, density=0.8, radius=0.001, seed=4), ["--seed", "4",
             "--particles", "64", "--density", "0.8", "--radius", "0.001"],
             ("sweep", dict(equilibrate=300, repeat=2, temperatures=[0.5, 1.25])),
             ["sweep", "--equilibrate", "300", "--repeat", "2", "--temperatures", "0.5,1.25"]),
            # Out of equilibrium: the runs stop after the failing one, in both.
            (dict(seed=1, time_step=0.07), ["--seed", "1", "--time-step", "0.07"],
             ("run", dict(steps=100, runs=3)), ["run", "--steps", "100", "--runs", "3"]),
        ]
        for arguments, options, (work, kwargs), command in cases:
            with self.subTest(arguments=arguments, work=work, kwargs=kwargs):
                system = ljlab.System(**arguments)
                warns = self.assertWarns(ljlab.NotInEquilibriumWarning)
                with warns if arguments.get("time_step") else contextlib.nullcontext():
                    ours = getattr(system, work)(**kwargs)
                done = run_tool(*options, *command, codes=(0, 3))
                self.assertRecords(ours, table(done))

    def test_a_saved_state_and_lammps_files_are_ljlab_runs_and_the_state_continues(self):
        with tempfile.TemporaryDirectory() as folder:
            ours, theirs = os.path.join(folder, "ours.state"), os.path.join(folder, "tool.state")
            system = ljlab.System(particles=80, density=0.5, seed=11)
            system.run(150)
            system.save_state(ours)
            run_tool("--seed", "11", "--particles", "80", "--density", "0.5", "--save-state",
                     theirs, "run", "--steps", "150")
            with open(ours, "rb") as a, open(theirs, "rb") as b:
                self.assertEqual(a.read(), b.read())
            # The hand-off to LAMMPS: the files ljlab-run writes for the same state.
            for name in ("ours", "tool"):
                os.mkdir(os.path.join(folder, name))
            system.write_lammps(os.path.join(folder, "ours", "x.data"),
                                os.path.join(folder, "ours", "x.in"), steps=150)
            run_tool("--seed", "11", "--particles", "80", "--density", "0.5",
                     "--save-lammps-data", os.path.join(folder, "tool", "x.data"),
                     "--save-lammps-input", os.path.join(folder, "tool", "x.in"),
                     "run", "--steps", "150")
            for name in ("x.data", "x.in"):
                with open(os.path.join(folder, "ours", name), "rb") as a, \
                        open(os.path.join(folder, "tool", name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)
            loaded = ljlab.System.load_state(ours)
            self.assertIsNone(loaded.seed)
            self.assertEqual(loaded.step, 150)
            self.assertRecords(loaded.run(120, runs=2),
                               tool_records("--load-state", ours, "run", "--steps", "120",
                                            "--runs", "2"))

    def test_distributions_are_ljlab_runs_tables(self):
        with tempfile.TemporaryDirectory() as folder:
            speeds, pairs = os.path.join(folder, "speeds.csv"), os.path.join(folder, "rdf.csv")
            system = ljlab.System(particles=120, density=0.6, seed=4)
            system.run(200, samples=True)
            run_tool("--seed", "4", "--particles", "120", "--density", "0.6", "--speeds",
                     speeds, "--rdf", pairs, "run", "--steps", "200")
            for ours, path in ((system.speeds(), speeds), (system.pair_distribution(), pairs)):
                with open(path) as f:
                    rows = table(f.read())
                for key, column in ours.items():
                    self.assertEqual(column.tolist(), [row[key] for row in rows], key)
            # Without samples: one snapshot of the particles now, a density that integrates to 1.
            fresh = ljlab.System(seed=4).speeds()
            width = fresh["speed_high"] - fresh["speed_low"]
            self.assertAlmostEqual(float(np.sum(fresh["density"] * width)), 1.0)

    def test_actual_density_is_the_boxs_in_the_system_and_every_record(self):
        # (particles, density asked): the box's whole sides move the density the box holds.
        for particles, density in ((250, 0.8), (50, 0.05), (100, 0.7), (64, 0.4), (7, 0.01)):
            with self.subTest(particles=particles, density=density):
                system = ljlab.System(particles=particles, density=density, seed=1)
                lx, ly = system.box
                self.assertEqual(system.actual_density, particles / (lx * ly))
                self.assertEqual(system.density, density)
                records = system.run(20, runs=2) + system.sweep(2, 10)
                self.assertEqual({r["actual_density"] for r in records}, {particles / (lx * ly)})
                header = run_tool("--seed", "1", "--particles", str(particles), "--density",
                                  str(density), "run", "--steps", "1")
                self.assertIn("# actual_density: %r\n" % system.actual_density, header)
        # 250 at 0.8: the box holds 0.868 (whole sides 24 x 12).
        self.assertAlmostEqual(ljlab.System(particles=250, density=0.8).actual_density, 0.868, 3)

    @unittest.skipIf(SANITIZED, "a hundred thousand particles take minutes under the sanitizers")
    def test_a_hundred_thousand_particles_on_two_threads(self):
        arguments = ["--seed", "1", "--particles", "100000", "--density", "0.8", "--radius",
                     "1e-9", "--max-velocity", "4.5", "--threads", "2"]
        system = ljlab.System(particles=100000, density=0.8, radius=1e-9, max_velocity=4.5,
                              seed=1, threads=2)
        self.assertRecords(system.run(5, runs=2),
                           tool_records(*arguments, "run", "--steps", "5", "--runs", "2"))


if __name__ == "__main__":
    unittest.main()
