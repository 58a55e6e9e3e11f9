"""What an editor and help() show: the stubs name what the module has, and every public name
has its documentation."""

import ast
import os
import pydoc
import unittest

import ljlab


def stub_names():
    """The module's and System's public names as the stub file declares them."""
    path = os.path.join(os.path.dirname(ljlab.__file__), "__init__.pyi")
    with open(path) as f:
        tree = ast.parse(f.read())
    module, system = set(), set()
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            module.add(node.name)
            if node.name == "System":
                for item in node.body:
                    if isinstance(item, ast.FunctionDef):
                        system.add(item.name)
                    elif isinstance(item, ast.AnnAssign):
                        system.add(item.target.id)
        elif isinstance(node, ast.FunctionDef):
            module.add(node.name)
        elif isinstance(node, ast.AnnAssign) and not node.target.id.startswith("_"):
            module.add(node.target.id)
    return module - {"Record", "PathLike", "Callback"}, system - {"__init__"}


class StubsAndHelp(unittest.TestCase):
    def test_the_stubs_declare_what_the_module_has(self):
        module, system = stub_names()
        self.assertEqual(module, set(ljlab.__all__))
        public = {n for n in dir(ljlab.System) if not n.startswith("_")}
        self.assertEqual(system, public)

    def test_every_public_name_is_documented(self):
        for name in ljlab.__all__:
            self.assertTrue(getattr(ljlab, name).__doc__, name)
        for name in dir(ljlab.System):
            if not name.startswith("_"):
                self.assertTrue(getattr(ljlab.System, name).__doc__, name)
        text = pydoc.render_doc(ljlab.System, renderer=pydoc.plaintext)
        for words in ("Builds the lattice as the window's Initial Configuration does",
                      "run(self: ljlab._ljlab.System, steps: int, runs: int = 1",
                      "load_state(path: Union[str, bytes, os.PathLike], threads: int = 1) -> "
                      "ljlab._ljlab.System",
                      "pressure_se: the standard error of pressure"):
            self.assertIn(words, text)


    def test_help_says_what_each_column_and_standing_means(self):
        """Each key of a run's and a sweep point's record, and each standing word, has an
        entry "key: meaning" in help(System.run) or help(System.sweep)."""
        run, sweep = ljlab.System.run.__doc__, ljlab.System.sweep.__doc__
        entries = {}
        for doc in (run, sweep):
            for line in doc.splitlines():
                key, colon, meaning = line.strip().partition(": ")
                if line.startswith("    ") and not line.startswith("     ") and colon:
                    entries[key] = meaning
        s = ljlab.System(seed=1)
        keys = list(s.run(10)[0]) + list(s.sweep(1, 10)[0])
        standings = ["reliable", "provisional", "too short"]
        for key in keys + standings:
            with self.subTest(key=key):
                self.assertGreater(len(entries.get(key, "")), 10)
        self.assertIn("total energy K + U of all N particles (not per particle)",
                      ljlab.System.initial_energy.__doc__)
        self.assertIn("N/(Lx*Ly)", ljlab.System.actual_density.__doc__)


if __name__ == "__main__":
    unittest.main()
