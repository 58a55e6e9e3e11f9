#!/usr/bin/env python3
"""The catalogue's checker finds each kind of fault: a missing, an unfinished and a stale
translation, and placeholders that differ from the English."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "i18n"))
import catalogue  # noqa: E402

TS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Messages</name>
%s
</context>
</TS>
"""


def message(source, translation, kind=None):
    attribute = ' type="%s"' % kind if kind else ""
    return ("<message><source>%s</source><translation%s>%s</translation></message>"
            % (source, attribute, translation))


class ProblemsTest(unittest.TestCase):
    def problems(self, *messages):
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "ljlab_check_%d.ts" % os.getpid())
        with open(path, "w", encoding="utf-8") as f:
            f.write(TS % "\n".join(messages))
        try:
            return catalogue.problems(path)
        finally:
            os.remove(path)

    def test_each_fault_is_named(self):
        cases = [
            (message("%1 is empty", "%1: falta el valor"), None),
            (message("Run", "", "unfinished"), "missing"),
            (message("Run", ""), "missing"),
            (message("Old text", "Texto viejo", "vanished"), "stale"),
            (message("Old text", "Texto viejo", "obsolete"), "stale"),
            (message("%1: '%2' is not a number", "%1: no es un número"), "placeholders differ"),
            (message("%1 of %2", "%1 de %3"), "placeholders differ"),
            (message("{n} steps", "{m} pasos"), "placeholders differ"),
            (message("%1 then %2", "%2 y luego %1"), None),  # the order may change
        ]
        for entry, kind in cases:
            found = self.problems(entry)
            if kind is None:
                self.assertEqual(found, [], entry)
            else:
                self.assertEqual(len(found), 1, entry)
                self.assertTrue(found[0].startswith(kind), (entry, found))


if __name__ == "__main__":
    unittest.main()
