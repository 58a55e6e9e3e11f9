#!/usr/bin/env python3
"""Drives the window with random student-like actions through xdotool on the display that
bench/window_monkey.sh opens, watches it for crashes and hangs, closes it with "Exit" at the
end (so that LeakSanitizer runs) and prints the counts and the sanitizers' reports."""

import argparse
import collections
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import time

MAIN_TITLE = "Form1"
MEASUREMENTS_TITLE = "Measurements"
DIALOG_TITLES = ("Save Image", "Save Data", "Save State", "Save Lab Record", "Load State")
WINDOW_SIZE = (900, 680)  # every control shows at this size, without scroll bars
MEASUREMENTS_AT = (905, 0)  # beside the main window
PROBE_EVERY = 25  # actions between two checks that the window still answers
PROBE_TIMEOUT = 120.0  # seconds a menu may take to open before the window counts as hung
EXIT_TIMEOUT = 180.0  # seconds for "Exit" and LeakSanitizer's pass at exit
REPORT_MARKERS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")

HOSTILE_TEXTS = ["", "0", "-0", "-1", "abc", "$7FFFFFFF", "$FFFFFFFF", "1e308", "-1e308",
                 "1e-308", "4.9e-324", "nan", "inf", "-inf", "2147483647", "2147483648",
                 "99999999999999999999", "0x10", " 12 ", "1,5", "1.5.5", "+3", "1e", ".",
                 "-", "e5", "00000000000000000000000001", "9" * 60, "0.0000000001", "%s%n"]

# Texts near each input's range, besides the hostile ones.
PLAUSIBLE_TEXTS = {
    "Edit1": ["0.05", "0.1", "0.3", "0.5", "0.8", "0.9", "1", "1.2", "0.01", "0.001"],
    "Edit2": ["50", "10", "100", "200", "250", "251", "2", "1", "300", "1000"],
    "Edit14": ["0.9", "0.5", "1", "0.1", "0.001", "1.5", "2"],
    "Edit13": ["0.002", "0.001", "0.005", "0.01", "0.1", "0.0001"],
    "Edit4": ["10", "100", "500", "1000", "2000", "1", "5000"],
    "Edit11": ["5", "1", "2", "8", "10", "0.5", "20"],
    "Edit3": ["500", "100", "1000", "0", "1", "2000"],
}

# How often each kind of action comes, out of the sum.
ACTION_WEIGHTS = {"button": 26, "type": 24, "menu": 14, "answer": 8, "measurements": 3,
                  "zoom": 3, "wait": 5, "keyboard": 2, "click": 2}
# Which buttons a student presses most (Exit only at the end).
BUTTON_WEIGHTS = {"Instruction": 1, "Initial Configuration": 5, "Clear": 3, "Run": 4,
                  "Show Movie": 3, "Stop Movie": 3, "Display P--T": 2, "Stop showing PT": 2,
                  "Clear Chart PT": 1}


class Hang(Exception):
    pass


def read_design(repo):
    """The buttons, fields, charts and view from the design table, in window pixels."""
    text = open(os.path.join(repo, "src/design/DesignTable.h"), encoding="utf-8").read()
    box = r"\{(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}"
    buttons = {caption: b for caption, b in
               ((m[2], tuple(map(int, m[3:7]))) for m in re.findall(
                   r'\{ControlId::(\w+),\s*"(\w+)",\s*"([^"]*)",\s*' + box + r"\}", text))}
    fields = [(m[1], m[0] != "Form1", tuple(map(int, m[4:8]))) for m in re.findall(
        r'\{ControlId::(\w+),\s*"(\w+)",\s*"([^"]*)",\s*"([^"]*)",\s*' + box, text)]
    charts = {m[0]: tuple(map(int, m[4:8])) for m in re.findall(
        r'\{"(Chart\d)",\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)",\s*' + box, text)}
    view = tuple(map(int, re.search(r"ViewBox = " + box, text).groups()))
    if len(buttons) != 10 or len(fields) != 16 or len(charts) != 2:
        sys.exit(f"window_monkey: the design table reads as {len(buttons)} buttons, "
                 f"{len(fields)} fields, {len(charts)} charts")
    return buttons, fields, charts, view


def centre(box):
    return box[0] + box[2] // 2, box[1] + box[3] // 2


def xdo(*args, timeout=30.0):
    """Runs xdotool; its output, or "" when it fails. A call that does not return in time
    means the X server itself is stuck."""
    try:
        done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Hang("xdotool " + " ".join(map(str, args)) + " did not return")
    return done.stdout if done.returncode == 0 else ""


class Window:
    """One run of the program: its process, its X windows and its logs."""

    def __init__(self, binary, work, seed, number):
        self.work = work
        self.number = number
        self.stderr_path = os.path.join(work, f"window-{number}.stderr")
        env = dict(os.environ)
        env["HOME"] = os.path.join(work, "home")
        env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
        env["ASAN_OPTIONS"] = ("detect_leaks=1:abort_on_error=0:halt_on_error=1:"
                               f"log_path={work}/asan")
        env["UBSAN_OPTIONS"] = f"print_stacktrace=1:halt_on_error=1:log_path={work}/asan"
        supp = os.environ.get("MONKEY_LSAN_SUPP", "")
        if supp:
            env["LSAN_OPTIONS"] = f"suppressions={supp}:print_suppressions=0"
        for folder in ("home", "runtime", "run"):
            os.makedirs(os.path.join(work, folder), mode=0o700, exist_ok=True)
        with open(self.stderr_path, "w") as err:
            self.process = subprocess.Popen([binary, "--seed", str(seed)],
                                            cwd=os.path.join(work, "run"), env=env,
                                            stdout=subprocess.DEVNULL, stderr=err)
        self.main = ""
        for _ in range(300):  # ASan makes the start slow
            self.main = xdo("search", "--pid", self.process.pid, "--name", f"^{MAIN_TITLE}$")
            self.main = self.main.split()[0] if self.main.split() else ""
            if self.main or self.process.poll() is not None:
                break
            time.sleep(0.2)
        if not self.main:
            raise RuntimeError("the window did not show (see " + self.stderr_path + ")")
        time.sleep(1)
        xdo("windowmove", self.main, 0, 0)
        xdo("windowsize", self.main, *WINDOW_SIZE)
        time.sleep(0.5)

    def alive(self):
        return self.process.poll() is None

    def windows(self):
        """The visible windows besides the main one: {id: title}."""
        ids = xdo("search", "--onlyvisible", "--pid", self.process.pid).split()
        return {i: xdo("getwindowname", i).strip() for i in ids if i != self.main}

    def main_exists(self):
        return bool(xdo("getwindowname", self.main))


class Monkey:
    def __init__(self, args):
        self.args = args
        self.random = random.Random(args.seed)
        self.buttons, self.fields, self.charts, self.view = read_design(args.repo)
        self.counts = collections.Counter()
        self.crashes = []  # (window number, exit code, last actions)
        self.closed = []  # windows an action closed with exit 0 ("Exit" hit by a click or key)
        self.hangs = []
        self.exit_codes = []
        self.recent = collections.deque(maxlen=12)
        self.zoomed = False
        self.log = open(os.path.join(args.work, "actions.log"), "w")
        self.files = os.path.join(args.work, "home")
        self.shots = os.path.join(args.work, "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.window = None
        self.windows_started = 0

    # --- the window's life ---

    def start(self):
        self.windows_started += 1
        self.window = Window(self.args.binary, self.args.work,
                             self.args.seed + self.windows_started - 1, self.windows_started)
        self.note(f"started window {self.windows_started} (pid {self.window.process.pid})")

    def note(self, line):
        self.log.write(f"{time.strftime('%H:%M:%S')} {line}\n")
        self.log.flush()

    def record(self, kind, detail=""):
        self.counts[kind] += 1
        self.recent.append(f"{kind} {detail}".strip())
        self.note(f"{kind} {detail}")

    def screenshot(self, name):
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", "-crop", "2040x700+0+0", path],
                       capture_output=True, timeout=60)
        return path

    def backtrace(self, name):
        """Every thread's stack of the hung window, through gdb."""
        path = os.path.join(self.args.work, name + ".gdb.txt")
        if shutil.which("gdb"):
            with open(path, "w") as out:
                subprocess.run(["gdb", "-p", str(self.window.process.pid), "-batch", "-ex",
                                "thread apply all bt 30"], stdout=out, stderr=subprocess.STDOUT,
                               timeout=120)
        return path

    def crashed(self):
        """The window is gone: a crash, unless it ended with exit 0 (then an action hit "Exit",
        and LeakSanitizer ran at that exit too)."""
        code = self.window.process.returncode
        (self.closed if code == 0 else self.crashes).append(
            (self.window.number, code, list(self.recent)))
        self.exit_codes.append(code)
        self.note(f"window {self.window.number} gone, exit code {code}")
        self.screenshot(f"crash-{self.window.number}")

    def hung(self, why):
        number = self.window.number
        self.note(f"window {number} hung: {why}")
        self.screenshot(f"hang-{number}")
        trace = self.backtrace(f"hang-{number}")
        self.hangs.append((number, why, list(self.recent), trace))
        self.window.process.kill()
        self.window.process.wait()
        self.exit_codes.append(self.window.process.returncode)

    # --- pointer and keys, in the main window's pixels ---

    def move(self, x, y):
        xdo("mousemove", "--window", self.window.main, x, y)

    def click_at(self, x, y, button=1):
        xdo("mousemove", "--window", self.window.main, x, y, "click", button)

    def keys(self, *names):
        xdo("key", "--delay", 30, *names)

    def focus_main(self):
        # Qt's shortcuts need the window active: a click in the view's corner makes it so.
        self.click_at(*self.view[:2])

    def type_text(self, text):
        if text:
            xdo("type", "--delay", 15, text)

    # --- the actions ---

    def press_button(self):
        caption = self.pick(BUTTON_WEIGHTS)
        self.click_at(*centre(self.buttons[caption]))
        self.record("button", caption)
        if caption in ("Show Movie", "Display P--T") and self.random.random() < 0.3:
            self.wait(2, 6)

    def type_field(self):
        name, is_input, box = self.random.choice(
            [f for f in self.fields if f[1]] * 4 + [f for f in self.fields if not f[1]])
        if name in PLAUSIBLE_TEXTS and self.random.random() < 0.75:
            text = self.random.choice(PLAUSIBLE_TEXTS[name])
        else:
            text = self.random.choice(HOSTILE_TEXTS)
        x, y = centre(box)
        xdo("mousemove", "--window", self.window.main, x, y, "click", "--repeat", 3, 1)
        self.keys("ctrl+a")
        if text == "":
            self.keys("BackSpace")
        self.type_text(text)
        after = self.random.random()
        if after < 0.15:
            self.keys("Return")
        elif after < 0.3:
            self.keys("Tab")
        self.record("type", f"{name}={text!r}")

    def menu_target(self):
        """A point that has a context menu: the view, a chart, an output field, or a chart of
        the Measurements window."""
        where = self.random.random()
        others = self.window.windows()
        measurements = [i for i, t in others.items() if t == MEASUREMENTS_TITLE]
        if measurements and where < 0.15:
            return measurements[0], self.random.randint(40, 1080), self.random.randint(300, 600)
        if where < 0.5:
            box = self.view
        elif where < 0.9:
            box = self.charts[self.random.choice(sorted(self.charts))]
        else:
            box = self.random.choice([f for f in self.fields if not f[1]])[2]
        x = self.random.randint(box[0] + 5, box[0] + box[2] - 5)
        y = self.random.randint(box[1] + 5, box[1] + box[3] - 5)
        return self.window.main, x, y

    def menu(self):
        target, x, y = self.menu_target()
        xdo("mousemove", "--window", target, x, y, "click", 3)
        time.sleep(0.5)
        if self.random.random() < 0.1:
            self.keys("Escape")
            self.record("menu", "closed")
            return
        downs = self.random.randint(1, 12)
        if target == self.window.main and y < 340 and self.random.random() < 0.4:
            downs = self.random.choice([3, 4])  # the states: Save State…, Load State…
        path = ["Down"] * downs
        if self.random.random() < 0.15:  # into the View submenu
            path += ["Right"] + ["Down"] * self.random.randint(0, 2)
            self.zoomed = True
        self.keys(*path, "Return")
        self.record("menu", f"{'view' if target == self.window.main and y < 340 else 'chart'}"
                    f" {'+'.join(path)}")
        time.sleep(0.6)

    def answer(self):
        """Return or Escape, for a box or dialog if one is open (a stray key otherwise)."""
        others = self.window.windows()
        # A file dialog's own questions (overwrite?) carry its title: the dialog is the wide one.
        dialogs = [i for i, t in others.items() if t in DIALOG_TITLES and self.width(i) > 500]
        if dialogs and len(others) == len(dialogs) + self.measurements_shown(others) \
                and self.random.random() < 0.7:
            self.answer_dialog(dialogs[0], others[dialogs[0]])
            return
        if not others:
            self.move(450, 200)  # keys go to the window under the pointer
        key = self.random.choice(["Return", "Escape"])
        self.keys(key)
        self.record("answer", key)

    @staticmethod
    def width(window):
        found = re.search(r"Geometry: (\d+)x", xdo("getwindowgeometry", window))
        return int(found.group(1)) if found else 0

    @staticmethod
    def measurements_shown(others):
        return sum(1 for t in others.values() if t == MEASUREMENTS_TITLE)

    def answer_dialog(self, dialog, title):
        """Types a file name under the temporary folder into a file dialog and accepts it."""
        if title == "Load State":
            name = self.state_file_to_load()
        else:
            name = self.file_name_to_save()
        xdo("mousemove", "--window", dialog, 200, 200)  # keys to the dialog
        self.keys("ctrl+a")
        self.type_text(name)
        self.keys("Return")
        time.sleep(0.8)
        still = dialog in self.window.windows()
        self.record("file", f"{title}: {os.path.relpath(name, self.args.work)}"
                    f"{' (dialog still open)' if still else ''}")

    def file_name_to_save(self):
        pick = self.random.random()
        existing = self.saved_files()
        if pick < 0.15 and existing:
            return self.random.choice(existing)  # the overwrite question
        if pick < 0.25:
            return os.path.join(self.files, "no-such-folder", "x.png")
        if pick < 0.3:
            return os.path.join(self.files, "with space é", "")
        name = f"m{self.counts['file']}"
        if self.random.random() < 0.5:
            name += self.random.choice([".png", ".svg", ".csv", ".state", ".txt", ""])
        return os.path.join(self.files, name)

    def saved_files(self):
        return sorted(p for p in glob.glob(os.path.join(self.files, "*")) if os.path.isfile(p))

    def state_file_to_load(self):
        """A saved state, a state spoiled in one place, a file of another kind, or none."""
        states = [p for p in self.saved_files() if p.endswith(".state")]
        pick = self.random.random()
        if states and pick < 0.35:
            return self.random.choice(states)
        if states and pick < 0.75:
            return self.spoiled_state(self.random.choice(states))
        if pick < 0.9 and self.saved_files():
            return self.random.choice(self.saved_files())
        return os.path.join(self.files, "none.state")

    def spoiled_state(self, path):
        text = open(path, encoding="utf-8", errors="replace").read()
        spoiled = os.path.join(self.args.work, "spoiled", f"s{self.counts['file']}.state")
        os.makedirs(os.path.dirname(spoiled), exist_ok=True)
        numbers = list(re.finditer(r"-?\d+(\.\d+)?([eE][-+]?\d+)?", text))
        how = self.random.random()
        if how < 0.2 or not numbers:
            text = text[: self.random.randint(0, len(text))]  # cut short
        elif how < 0.3:
            text = "".join(chr(self.random.randint(0, 255)) for _ in range(200))
        else:
            m = self.random.choice(numbers)
            value = self.random.choice(["1e308", "-1e308", "nan", "inf", "0", "-1", "1e-320",
                                        "2147483648", "1000000", "-0", "abc", ""])
            text = text[: m.start()] + value + text[m.end():]
        with open(spoiled, "w", encoding="latin-1", errors="replace") as out:
            out.write(text)
        return spoiled

    def measurements(self):
        self.focus_main()
        self.keys("ctrl+m")
        self.record("measurements", "ctrl+m")
        time.sleep(1.0)

    def zoom(self):
        self.focus_main()
        key = self.random.choice(["ctrl+plus", "ctrl+equal", "ctrl+minus", "ctrl+0"])
        self.keys(key)
        self.zoomed = key != "ctrl+0"
        self.record("zoom", key)

    def wait(self, low=2, high=6):
        seconds = self.random.uniform(low, high)
        time.sleep(seconds)
        self.record("wait", f"{seconds:.1f}s")

    def keyboard(self):
        """A student on the keyboard: a few Tabs, then Space on whatever has the focus."""
        self.move(450, 200)
        self.keys(*["Tab"] * self.random.randint(1, 8), "space")
        self.record("keyboard", "tab+space")

    def click(self):
        x, y = self.random.randint(0, WINDOW_SIZE[0] - 1), self.random.randint(0, 660)
        self.click_at(x, y)
        self.record("click", f"{x},{y}")

    def pick(self, weights):
        keys = list(weights)
        return self.random.choices(keys, weights=[weights[k] for k in keys])[0]

    def act(self):
        others = self.keep_measurements_aside()
        boxes = [t for t in others.values() if t != MEASUREMENTS_TITLE]
        kind = "answer" if boxes and self.random.random() < 0.75 else self.pick(ACTION_WEIGHTS)
        getattr(self, {"button": "press_button", "type": "type_field"}.get(kind, kind))()
        if self.zoomed and self.random.random() < 0.3:  # back to the design's places
            self.focus_main()
            self.keys("ctrl+0")
            self.zoomed = False
            self.record("zoom", "ctrl+0")
        time.sleep(self.random.uniform(0.05, 0.4))

    def keep_measurements_aside(self):
        """Moves the Measurements window beside the main one wherever it shows (over the main
        window it would take the clicks); the visible windows but the main one."""
        others = self.window.windows()
        for i, title in others.items():
            if title == MEASUREMENTS_TITLE:
                at = re.search(r"Position: (-?\d+),", xdo("getwindowgeometry", i))
                if at and int(at.group(1)) < WINDOW_SIZE[0]:
                    xdo("windowmove", i, *MEASUREMENTS_AT)
                    time.sleep(0.2)
        return others

    # --- the watchdog ---

    def close_boxes(self, deadline):
        """Escape until only the main window and the Measurements window show."""
        while time.time() < deadline:
            boxes = [i for i, t in self.window.windows().items() if t != MEASUREMENTS_TITLE]
            if not boxes or not self.window.alive():
                return True
            xdo("mousemove", "--window", boxes[0], 10, 10)
            self.keys("Escape")
            time.sleep(0.5)
        return False

    def probe(self):
        """The window still answers: boxes close on Escape and the view's menu opens."""
        deadline = time.time() + PROBE_TIMEOUT
        self.keep_measurements_aside()
        if not self.window.main_exists():
            raise Hang("the main window is gone while the process lives")
        if not self.close_boxes(deadline):
            raise Hang("a box or dialog did not close on Escape")
        self.focus_main()  # the menus' View entries zoom too: back to the design's places
        self.keys("ctrl+0")
        self.zoomed = False
        before = set(self.window.windows())
        self.click_at(*centre(self.view), button=3)
        while time.time() < deadline and self.window.alive():
            opened = set(self.window.windows()) - before
            if opened:
                xdo("mousemove", "--window", opened.pop(), 5, 5)
                self.keys("Escape")
                self.counts["probe"] += 1
                return
            time.sleep(0.5)
        if self.window.alive():
            raise Hang(f"the view's menu did not open within {PROBE_TIMEOUT:.0f} s")

    # --- the run ---

    def run(self):
        end = time.time() + self.args.minutes * 60
        next_shot = time.time() + 20
        shot = 0
        self.start()
        actions = 0
        while time.time() < end:
            try:
                if not self.window.alive():
                    self.crashed()
                    self.start()
                    continue
                self.act()
                actions += 1
                if actions % PROBE_EVERY == 0:
                    self.probe()
                if time.time() > next_shot:
                    shot += 1
                    self.screenshot(f"during-{shot}")
                    next_shot = time.time() + max(60.0, self.args.minutes * 60 / 6)
            except Hang as hang:
                self.hung(str(hang))
                self.start()
        self.close_at_end()

    def close_at_end(self):
        if not self.window.alive():
            self.crashed()
            return
        deadline = time.time() + EXIT_TIMEOUT
        closed = False
        self.keep_measurements_aside()
        self.screenshot("end")
        while time.time() < deadline and not closed:
            self.close_boxes(deadline)
            self.focus_main()
            self.keys("ctrl+0")  # the design's places
            time.sleep(0.5)
            self.click_at(*centre(self.buttons["Exit"]))
            self.counts["exit"] += 1
            try:
                self.window.process.wait(timeout=30)
                closed = True
            except subprocess.TimeoutExpired:
                pass
        if not closed:
            self.note("Exit did not close the window: SIGTERM")
            self.hangs.append((self.window.number, "Exit did not close the window",
                               list(self.recent), self.backtrace("exit")))
            self.window.process.terminate()
            self.window.process.wait()
        self.exit_codes.append(self.window.process.returncode)

    # --- the report ---

    def reports(self):
        """Each sanitizer report in the logs: (file, first line, the report's text)."""
        found = []
        paths = sorted(glob.glob(os.path.join(self.args.work, "asan.*")) +
                       glob.glob(os.path.join(self.args.work, "window-*.stderr")))
        for path in paths:
            lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
            starts = [i for i, line in enumerate(lines) if any(m in line for m in REPORT_MARKERS)]
            for n, start in enumerate(starts):
                stop = starts[n + 1] if n + 1 < len(starts) else len(lines)
                found.append((path, lines[start], lines[start:stop]))
        return found

    def print_report(self):
        print(f"minutes: {self.args.minutes:g}  seed: {self.args.seed}  "
              f"folder: {self.args.work}")
        actions = sum(v for k, v in self.counts.items() if k not in ("probe", "exit"))
        print(f"actions: {actions}  (" + ", ".join(
            f"{k} {v}" for k, v in sorted(self.counts.items()) if k not in ("probe", "exit"))
              + ")")
        print(f"probes answered: {self.counts['probe']}  windows started: "
              f"{self.windows_started}")
        print(f"crashes: {len(self.crashes)}")
        for number, code, recent in self.crashes:
            print(f"  window {number}: exit code {code}; last actions: {'; '.join(recent)}")
        print(f"closed by an action with exit 0 (\"Exit\" hit): {len(self.closed)}")
        for number, code, recent in self.closed:
            print(f"  window {number}: last actions: {'; '.join(recent[-4:])}")
        print(f"hangs: {len(self.hangs)}")
        for number, why, recent, trace in self.hangs:
            print(f"  window {number}: {why} (stacks: {trace}); last actions: "
                  f"{'; '.join(recent)}")
        found = self.reports()
        by_kind = collections.Counter(next(m for m in REPORT_MARKERS if m in first)
                                      for _, first, _ in found)
        print("sanitizer reports: " + (", ".join(f"{k!r} {v}" for k, v in by_kind.items())
                                       or "none"))
        for path, first, text in found:
            print(f"--- {os.path.basename(path)}: {first.strip()}")
            for line in text[:30]:
                print("    " + line.strip())
            ours = [line.strip() for line in text if self.args.repo + "/src/" in line]
            print("    in src/: " + ("; ".join(ours[:6]) if ours else "no frame"))
        print("exit code of the window: " + (", ".join(map(str, self.exit_codes)) or "none"))
        return 0 if not (self.crashes or self.hangs or found) else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--repo", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    monkey = Monkey(args)
    try:
        monkey.run()
    finally:
        if monkey.window and monkey.window.alive():
            monkey.window.process.kill()
    sys.exit(monkey.print_report())


if __name__ == "__main__":
    main()
