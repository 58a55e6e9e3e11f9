"""What the module's tests share: ljlab-run's tables read back as the module's records."""

import csv
import io
import os
import subprocess

RUN_TOOL = os.environ["LJLAB_RUN_TOOL"]
# Whether the tests run under the sanitizers (slower: the largest systems are left out).
SANITIZED = bool(os.environ.get("LJLAB_SANITIZED"))
TRUTHS = ("equilibrium", "energy_warning")
WHOLES = ("run", "point")


def run_tool(*args, codes=(0,)):
    """ljlab-run's standard output for these arguments (ending with one of these codes)."""
    done = subprocess.run([RUN_TOOL, *args], capture_output=True, text=True)
    assert done.returncode in codes, done.stderr
    return done.stdout


def cell(key, text):
    """A CSV cell as the module gives it: None, a truth, a whole number, a real or a text."""
    if text == "":
        return None
    if key in TRUTHS:
        return text == "1"
    if key in WHOLES:
        return int(text)
    try:
        return float(text)
    except ValueError:
        return text


def table(text):
    """The rows of a CSV table with '#' comment lines, as dicts of cells; the box's
    actual_density, which ljlab-run gives once in a comment, ends each row as the module's
    records end with it."""
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    rows = csv.DictReader(io.StringIO("\n".join(lines)))
    density = [line.split(": ", 1)[1] for line in text.splitlines()
               if line.startswith("# actual_density: ")]
    ending = {"actual_density": float(density[0])} if density else {}
    return [{**{k: cell(k, v) for k, v in row.items()}, **ending} for row in rows]


def tool_records(*args):
    return table(run_tool(*args))
