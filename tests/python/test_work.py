"""Long work: callbacks, the interrupt, warnings, faults, and several systems on threads."""

import os
import signal
import subprocess
import sys
import threading
import unittest
import warnings

import ljlab

from support import SANITIZED


class LongWork(unittest.TestCase):
    def test_the_callback_sees_every_kth_step_and_its_errors_stop_the_work(self):
        seen = []
        system = ljlab.System(seed=3)
        records = system.run(20, runs=2, every=5,
                             callback=lambda s, info: seen.append((info["step"], s.step)))
        self.assertEqual(len(records), 2)
        self.assertEqual(seen, [(k, k) for k in range(5, 41, 5)])

        def fail(s, info):
            if info["done"] == 25:
                raise ZeroDivisionError("the callback's own")

        with self.assertRaises(ZeroDivisionError) as stop:
            system.run(20, runs=2, every=5, callback=fail)
        self.assertEqual(len(stop.exception.records), 1)  # the first run was finished
        self.assertEqual(system.step, 40 + 25)  # the state reached is kept

    def test_the_interrupt_stops_at_the_end_of_a_step_and_keeps_the_state(self):
        system = ljlab.System(particles=200, density=0.7, seed=4)
        started = threading.Event()

        def interrupt():
            started.wait()
            os.kill(os.getpid(), signal.SIGINT)

        threading.Thread(target=interrupt).start()
        with self.assertRaises(ljlab.Interrupted) as stop:
            system.run(10**9, every=1, callback=lambda s, info: started.set())
        error = stop.exception
        self.assertIsInstance(error, KeyboardInterrupt)
        self.assertIn("interrupted at the end of step", str(error))
        self.assertIn("of 1000000000 of run 1: the state reached is kept", str(error))
        self.assertEqual(error.records, [])
        self.assertEqual(error.step, system.step)
        self.assertAlmostEqual(system.time, system.step * system.time_step, delta=1e-9)
        self.assertEqual(len(system.run(10)), 1)  # and the system goes on

    def test_a_system_does_one_thing_at_a_time(self):
        system, other = ljlab.System(seed=1), ljlab.System(seed=2)
        refusals, elsewhere, others = [], [], []

        def refused(attempt, into):
            try:
                attempt()
            except RuntimeError as e:
                into.append(str(e))

        def again(s, info):
            # The callback's own thread calls back into the system at work...
            for attempt in (lambda: s.run(1), s.speeds, lambda: setattr(s, "threads", 2),
                            lambda: s.sweep(1, 1)):
                refused(attempt, refusals)
            # ... another thread calls it while it works ...
            thread = threading.Thread(target=refused, args=(lambda: s.run(1), elsewhere))
            thread.start()
            thread.join()
            # ... and another system is free to work.
            others.append(len(other.run(2)))

        system.run(10, every=5, callback=again)
        self.assertEqual(len(refusals), 8)
        for message in refusals:
            self.assertEqual(message, "this system is busy: a callback cannot call the "
                                      "system it was called from")
        self.assertEqual(len(elsewhere), 2)
        for message in elsewhere:
            self.assertTrue(message.startswith("this system is busy in another thread"), message)
        self.assertEqual(others, [1, 1])
        self.assertEqual(len(system.run(1)), 1)  # and free again after its work

    def test_warnings_say_what_the_window_says(self):
        system = ljlab.System(seed=1, time_step=0.07)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            records = system.run(100, runs=3)
        self.assertEqual([r["equilibrium"] for r in records], [False])
        kinds = {w.category for w in caught}
        self.assertEqual(kinds, {ljlab.NotInEquilibriumWarning, ljlab.EnergyWarning})
        message = next(str(w.message) for w in caught
                       if w.category is ljlab.NotInEquilibriumWarning)
        self.assertTrue(message.startswith(
            "System is not in equilibrium!Please reinitialize the system! run 1: mean total"))

    def test_an_equilibration_that_misses_its_target_says_so(self):
        system = ljlab.System(seed=1)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            system.run(50, temperature=1, equilibrate=100)
        self.assertEqual([(w.category, str(w.message)) for w in caught], [(
            RuntimeWarning, "equilibration: the temperature is 1.147 at its end, not 1 (more "
            "than 10 % away): give it more steps, or a smaller time_step where the fluid heats "
            "faster than the coupling cools it")])

    def test_arithmetic_faults_carry_the_windows_message(self):
        with self.assertRaises(ljlab.ArithmeticFault) as made:
            ljlab.System(seed=1, max_velocity=1e200)
        self.assertEqual(str(made.exception), "Floating point overflow")
        self.assertIsInstance(made.exception, ArithmeticError)
        system = ljlab.System(seed=1, time_step=1e300)
        with self.assertRaises(ljlab.ArithmeticFault) as ran:
            system.run(10)
        self.assertTrue(str(ran.exception).startswith("Floating point overflow at step 1 of run 1"))
        self.assertEqual(ran.exception.records, [])

    def test_a_progress_bar_when_asked_and_tqdm_is_there_and_silence_otherwise(self):
        script = ("import sys\n{}\nimport ljlab\n"
                  "print(len(ljlab.System(seed=1).run(500, runs=2, progress=True)))")
        for block, bar in (("", True), ("sys.modules['tqdm'] = None", False)):
            with self.subTest(tqdm=bar):
                done = subprocess.run([sys.executable, "-c", script.format(block)],
                                      capture_output=True, text=True, env=os.environ)
                self.assertEqual(done.stdout, "2\n", done.stderr)
                self.assertEqual("1000/1000" in done.stderr, bar, done.stderr)
                if not bar:
                    self.assertEqual(done.stderr, "")

    def test_the_widget_bar_only_with_an_ipywidgets_of_todays_protocol(self):
        # Which tqdm made the bar: the widget one (tqdm.auto) or the text one (tqdm.std).
        script = ("import sys, types, tqdm.auto, tqdm.std\n{}\n"
                  "made = []\n"
                  "def kind(name):\n"
                  "    class Bar(tqdm.std.tqdm):\n"
                  "        def __init__(self, *a, **k):\n"
                  "            made.append(name)\n"
                  "            super().__init__(*a, **k)\n"
                  "    return Bar\n"
                  "tqdm.auto.tqdm, tqdm.std.tqdm = kind('auto'), kind('std')\n"
                  "import ljlab\nljlab.System(seed=1).run(100, progress=True)\nprint(made)")
        fake = "sys.modules['ipywidgets'] = types.SimpleNamespace(__version__='{}')"
        for block, bar in (("sys.modules['ipywidgets'] = None", "std"),
                           (fake.format("6.0.0"), "std"), (fake.format("8.1.1"), "auto")):
            with self.subTest(block=block):
                done = subprocess.run([sys.executable, "-c", script.format(block)],
                                      capture_output=True, text=True, env=os.environ)
                self.assertEqual(done.stdout, "['%s']\n" % bar, done.stderr)

    def test_two_systems_on_two_threads_give_the_bits_of_each_alone(self):
        n = 2000 if SANITIZED else 20000
        make = [lambda: ljlab.System(particles=n, density=0.8, radius=1e-9, max_velocity=4.5,
                                     seed=1),
                lambda: ljlab.System(particles=n, density=0.05, seed=2)]
        alone = [m().run(20, runs=2) for m in make]
        together = [None, None]

        def work(k):
            together[k] = make[k]().run(20, runs=2)

        threads = [threading.Thread(target=work, args=(k,)) for k in range(2)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(together, alone)


if __name__ == "__main__":
    unittest.main()
