"""The particle arrays are views of the engine's memory: no copy, read-only, alive as long as
a view is; ASE and pandas read what the module gives."""

import gc
import os
import tempfile
import unittest

import ljlab
import numpy as np

from support import run_tool


class ArraysAreTheEnginesOwn(unittest.TestCase):
    def test_views_share_memory_and_follow_the_run(self):
        system = ljlab.System(particles=60, density=0.3, seed=7)
        for name in ("positions", "velocities", "accelerations"):
            with self.subTest(name=name):
                first, second = getattr(system, name), getattr(system, name)
                self.assertEqual(first.shape, (60, 2))
                self.assertEqual(first.dtype, np.float64)
                self.assertTrue(np.shares_memory(first, second))
                self.assertFalse(first.flags.writeable)
                with self.assertRaises(ValueError):
                    first[0, 0] = 1.0
        view = system.positions
        before = view.copy()
        system.run(50)
        self.assertFalse(np.array_equal(before, view))  # the view shows the particles now
        self.assertTrue(np.array_equal(view, system.positions))
        lx, ly = system.box
        self.assertTrue(((view[:, 0] >= 0) & (view[:, 0] < lx)).all())
        self.assertTrue(((view[:, 1] >= 0) & (view[:, 1] < ly)).all())

    def test_a_view_keeps_its_system_alive(self):
        system = ljlab.System(particles=250, density=0.8, seed=2)
        view = system.velocities
        expected = view.copy()
        del system
        gc.collect()
        ljlab.System(particles=250, density=0.8, seed=3)  # memory that could take its place
        self.assertTrue(np.array_equal(view, expected))

    def test_ase_atoms_are_ljlab_runs_trajectory_frame(self):
        from ase.io import read

        system = ljlab.System(particles=40, density=0.2, seed=9)
        system.run(25)
        atoms = system.to_ase()
        with tempfile.TemporaryDirectory() as folder:
            dump = os.path.join(folder, "frames.xyz")
            run_tool("--seed", "9", "--particles", "40", "--density", "0.2", "--dump", dump,
                     "--dump-every", "25", "run", "--steps", "25")
            frame = read(dump, index=-1)
        self.assertEqual(atoms.get_chemical_symbols(), frame.get_chemical_symbols())
        np.testing.assert_array_equal(atoms.positions, frame.positions)
        np.testing.assert_array_equal(atoms.get_momenta(), frame.get_momenta())
        np.testing.assert_array_equal(atoms.get_masses(), frame.get_masses())
        np.testing.assert_array_equal(atoms.cell.array, frame.cell.array)
        self.assertEqual(list(atoms.pbc), list(frame.pbc))
        np.testing.assert_array_equal(atoms.get_velocities()[:, :2], system.velocities)

    def test_records_make_a_data_frame(self):
        import pandas

        system = ljlab.System(seed=5)
        frame = pandas.DataFrame(system.run(100, runs=4))
        self.assertEqual(list(frame["run"]), [1, 2, 3, 4])
        self.assertEqual(frame["equilibrium"].dtype, bool)
        self.assertTrue(frame["pressure_se"].isna().all())  # runs too short for an error
        speeds = pandas.DataFrame(system.speeds())
        self.assertEqual(list(speeds.columns),
                         ["speed_low", "speed_high", "density", "maxwell_boltzmann_at_centre"])


if __name__ == "__main__":
    unittest.main()
