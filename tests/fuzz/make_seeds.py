#!/usr/bin/env python3
"""Writes each fuzz target's seed inputs into a folder of its own (scripts/fuzz.sh).

Usage: make_seeds.py OUT_DIR   (OUT_DIR/FuzzWholeNumber, .../FuzzDecimalNumber, ...)
The texts are what a student types into the fields; the doubles, what the fields show; the
state files, those of tests/assets (equilibrated gas and liquids, as the tests load them).
"""

import pathlib
import shutil
import struct
import sys

WHOLE = ["50", "  250", "+7", "-1", "0", "$FF", "$7FFFFFFF", "2147483647", "-2147483648",
         "2147483648", "1e3", "12 ", "", "$", "-"]
DECIMAL = ["0.05", "0,8", " 0.9", "-5", "+2.5E-3", "1e308", "1.797E308", "1.798E308", "4.9e-324",
           ".5", "5.", "1,5", "1.2.3", "1E", "nan", "inf", "  3.25  ", "-0"]
# Each a double's bytes and a separator byte (even: '.', odd: ',').
DOUBLES = [0.0, -0.0, 0.002, 5.0, 9999.5, 1e-4, 1e-5, 123456.0, -2.5e-300, 5e-324, 1.7975e308,
           1.7976931348623157e308, float("inf"), float("-inf"), float("nan")]
ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def write(folder, inputs):
    folder.mkdir(parents=True, exist_ok=True)
    for k, data in enumerate(inputs):
        (folder / f"seed{k:02d}").write_bytes(data)


def main():
    out = pathlib.Path(sys.argv[1])
    write(out / "FuzzWholeNumber", [t.encode() for t in WHOLE])
    write(out / "FuzzDecimalNumber", [t.encode() for t in DECIMAL])
    write(out / "FuzzNumberFormat",
          [struct.pack("<d", v) + bytes([k % 2]) for k, v in enumerate(DOUBLES)] +
          [struct.pack("<d", v) + b"\x01" for v in (1.7975e308, -1.7975e308)])
    states = out / "FuzzStateFile"
    states.mkdir(parents=True, exist_ok=True)
    for state in sorted(ASSETS.glob("*.state")):
        shutil.copy(state, states / state.name)


if __name__ == "__main__":
    main()
