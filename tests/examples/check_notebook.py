"""Executes a shipped notebook as a course would (jupyter nbconvert --execute), then checks the
numbers it printed against ljlab-run's for the same seed and inputs, bit for bit.

Usage: check_notebook.py NOTEBOOK LJLAB_RUN (PYTHONPATH must reach the module)
"""

import csv
import io
import json
import os
import subprocess
import sys
import tempfile

# The notebook's figures: the isotherm, the liquid and the crystal (displacement, bond order),
# the particles to scale, the sweep, speeds, g(r), the energy watch.
EXPECTED_FIGURES = 7


def executed(notebook, folder):
    out = os.path.join(folder, "executed.ipynb")
    subprocess.run(["jupyter-nbconvert", "--to", "notebook", "--execute", "--output", out,
                    "--ExecutePreprocessor.timeout=600", notebook], check=True,
                   cwd=os.path.dirname(os.path.abspath(notebook)))
    with open(out) as f:
        return json.load(f)


def figures(nb):
    """How many pictures the cells drew (matplotlib's inline PNGs)."""
    return sum("image/png" in output.get("data", {})
               for cell in nb["cells"] for output in cell.get("outputs", []))


def printed_numbers(nb):
    for cell in nb["cells"]:
        for output in cell.get("outputs", []):
            assert output.get("output_type") != "error", output
            for line in "".join(output.get("text", "")).splitlines():
                if line.startswith("NUMBERS "):
                    return json.loads(line[len("NUMBERS "):])
    raise AssertionError("the notebook printed no NUMBERS line")


def tool_column(tool, seed, args, column):
    done = subprocess.run([tool, "--seed", str(seed), *args], capture_output=True, text=True)
    assert done.returncode in (0, 3), done.stderr
    rows = csv.DictReader(io.StringIO(
        "\n".join(line for line in done.stdout.splitlines() if not line.startswith("#"))))
    return [float(row[column]) for row in rows]


def main():
    notebook, tool = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        nb = executed(notebook, folder)
    numbers = printed_numbers(nb)
    drawn = figures(nb)
    print(f"{drawn} figures drawn")
    assert drawn == EXPECTED_FIGURES, f"{drawn} figures drawn, not {EXPECTED_FIGURES}"
    failures = 0
    for check in numbers["checks"]:
        theirs = tool_column(tool, numbers["seed"], check["args"], check["column"])
        same = theirs == check["values"]
        failures += not same
        print(("ok" if same else "DIFFERENT") + " - " + " ".join(check["args"]) + ": " +
              check["column"] + (" " + repr((check["values"], theirs)) if not same else ""))
    assert numbers["checks"], "nothing to check"
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
