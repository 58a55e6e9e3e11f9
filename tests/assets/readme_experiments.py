#!/usr/bin/python3
"""Runs every ljlab-run command the readme prints and checks every number it quotes.

Usage: readme_experiments.py LJLAB_RUN README

Each command of the readme is a line indented by four spaces that starts with
"ljlab-run", and goes on over the next line while a line ends in a backslash. Each is
listed below with the numbers the readme quotes from it; a number is checked to the
digits it is quoted with (the commands are seeded, so exactly). A command the readme
prints without a check here, or a check whose command or number is not in the readme,
fails the test.
"""
import io
import subprocess
import sys

import pandas


def last(column):
    return lambda t: t.rows[column].iloc[-1]


def row(k, column):
    return lambda t: t.rows[column].iloc[k - 1]


def header(name):
    return lambda t: float(t.header[name])


def ratio_to_line(t):
    # The chart point over the line P = 0.3 T that the readme draws.
    d = t.rows
    return d.chart_pressure / (0.3 * d.chart_temperature)


def pressure_factor(low, high):
    return lambda t: t.rows[(t.rows.chart_temperature > low) &
                            (t.rows.chart_temperature < high)].compressibility_factor


TABLE = "--particles 250 --density {} --radius 0.001 run --runs 2 --steps 150000"


def table_row(n, temperature, pflux, pvirial, pressure, error, factor):
    """The readme table's line of one density: the second run's numbers, its error reliable."""
    return [(header("actual_density"), n), (last("temperature"), temperature),
            (last("pflux"), pflux), (last("pvirial"), pvirial), (last("pressure"), pressure),
            (last("pressure_se"), error), (last("pressure_se_status"), "reliable"),
            (last("compressibility_factor"), factor)]


MEMORY = "--particles 100 --density 0.5 --max-velocity 3 run --runs 1 --steps {}"
GAS = "--particles 100 --density {} --max-velocity 5 run --runs 3 --steps 20000"
HOT = "--particles 250 --density 0.8 --time-step {} {}run --runs 5 --steps 10000"

CHECKS = {
    TABLE.format(0.05): table_row("0.0511", "1.968", "0.1218", "0.1010", "0.1041", "0.0001",
                                  "1.036"),
    TABLE.format(0.3): table_row("0.3053", "2.287", "0.8329", "0.7018", "0.960", "0.002", "1.375"),
    TABLE.format(0.8): table_row("0.8681", "1.251", "1.344", "1.081", "7.877", "0.011", "7.253"),
    GAS.format(0.01): [(last("temperature"), "1.908"), (last("pvirial"), "0.01892"),
                       (header("BoxWidth"), "136"), (header("BoxHeight"), "73"),
                       (header("actual_density"), "0.01007"), (last("p_nt_minus_1"), "0.08063"),
                       (last("pressure"), "0.01934"), (last("pressure_se"), "0.00006"),
                       (last("pressure_se_status"), "reliable"),
                       (last("compressibility_factor"), "1.007")],
    GAS.format(0.3): [(last("p_nt_minus_1"), "0.1888"), (last("virial_2t"), "0.009631"),
                      (last("compressibility_factor"), "1.388"), (last("temperature"), "2.228")],
    GAS.format(0.7): [(last("p_nt_minus_1"), "0.3401"), (last("virial_2t"), "0.04949"),
                      (last("compressibility_factor"), "4.683"), (last("temperature"), "1.285"),
                      (header("BoxWidth"), "16"), (header("BoxHeight"), "8"),
                      (header("actual_density"), "0.78125")],
    "--particles 100 --density 0.3 --max-velocity 8 sweep --points 30 --equilibrate 1000 "
    "--keep-going": [
        (lambda t: ratio_to_line(t).min(), "0.51"), (lambda t: ratio_to_line(t).max(), "1.47"),
        (lambda t: (ratio_to_line(t) < 1).sum(), "7"), (lambda t: len(t.rows), "30"),
        (lambda t: pressure_factor(0, 1)(t).min(), "0.66"),
        (lambda t: pressure_factor(0, 1)(t).max(), "1.10"),
        (lambda t: pressure_factor(0, 1)(t).size, "6"),
        (lambda t: pressure_factor(2, 1e9)(t).min(), "1.35"),
        (lambda t: pressure_factor(2, 1e9)(t).max(), "1.64"),
        (lambda t: pressure_factor(2, 1e9)(t).size, "15")],
    MEMORY.format(10): [(last("z"), "1.363"), (last("temperature"), "0.6812"),
                        (last("r2"), "0.0005449")],
    MEMORY.format(50): [(last("z"), "1.358"), (last("r2"), "0.01374")],
    MEMORY.format(200): [(last("z"), "0.281"), (last("r2"), "0.1562")],
    MEMORY.format(1000): [(last("z"), "-0.03083"), (last("r2"), "22.79"),
                          (last("msd_unwrapped"), "1.222")],
    "--particles 250 --density 0.3 --radius 0.9 --max-velocity 5 run --runs 10 --steps 100000":
        [(row(1, "energy"), "1.653"), (last("energy"), "1.262")],
    "--particles 250 --density 0.3 --radius 0.5 --max-velocity 5 run --runs 10 --steps 100000":
        [(row(1, "energy"), "1.679"), (last("energy"), "1.678")],
    HOT.format(0.01, ""): [(row(1, "energy"), "-0.652"), (last("energy"), "-0.241"),
                           (lambda t: ",".join(
                               str(k + 1) for k in t.rows.index[t.rows.energy_warning == 1]),
                            "3 and 5"),
                           (lambda t: t.rows.equilibrium.min(), "1")],
    HOT.format(0.01, "--radius 0.001 "): [(row(1, "energy"), "-0.648"),
                                          (last("energy"), "-0.635")],
    HOT.format(0.002, ""): [(row(1, "energy"), "-0.663"), (last("energy"), "-0.737")],
}


class Table:
    def __init__(self, out):
        self.header = {}
        for line in out.splitlines():
            if line.startswith("# ") and ": " in line:
                name, value = line[2:].split(": ", 1)
                self.header[name] = value
        self.rows = pandas.read_csv(io.StringIO(out), comment="#")


def quoted_as(value, quoted):
    """The value written the way the readme quotes it."""
    if isinstance(value, str) and quoted.isalpha():
        return value
    if quoted == "3 and 5":
        return value.replace(",", " and ")
    if "." not in quoted:
        return str(int(round(float(value))))
    decimals = len(quoted.split(".")[1])
    return f"{float(value):.{decimals}f}"


def readme_commands(text):
    """The readme's commands, each joined from its lines (a line ending in " \\" goes on)."""
    commands, lines = [], text.splitlines()
    for k, line in enumerate(lines):
        if not line.startswith("    ljlab-run "):
            continue
        command = line.strip()
        while command.endswith("\\") and k + 1 < len(lines):
            k += 1
            command = command[:-1].rstrip() + " " + lines[k].strip()
        commands.append(command[len("ljlab-run --seed 1 "):])
    return commands


def main():
    tool, readme = sys.argv[1], sys.argv[2]
    text = open(readme, encoding="utf-8").read()
    failures = []
    printed = readme_commands(text)
    for command in printed:
        if command not in CHECKS:
            failures.append(f"the readme prints a command without a check: {command}")
    for command, checks in CHECKS.items():
        if command not in printed:
            failures.append(f"not in the readme as 'ljlab-run --seed 1 {command}'")
            continue
        out = subprocess.run([tool, "--seed", "1"] + command.split(), capture_output=True,
                             text=True, check=True).stdout
        table = Table(out)
        for compute, quoted in checks:
            got = quoted_as(compute(table), quoted)
            if got != quoted:
                failures.append(f"{command}: the readme says {quoted}, the program gives {got}")
            if quoted not in text:
                failures.append(f"{command}: the number {quoted} is not in the readme")
    for failure in failures:
        print(failure)
    print(f"{len(CHECKS)} commands, {sum(len(c) for c in CHECKS.values())} numbers checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
