#!/usr/bin/env python3
"""The rules of check_layering.py on small trees: each tree and the finding it must give
(none for a tree that holds), in today's flat window folder and in one by subsystem."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).with_name("check_layering.py")

# Each case: files (path -> the units it includes), the finding expected ("" when the tree holds).
CASES = [
    ("flat windows that include each other",
     {"src/gui/fmA.cpp": ["gui/fmB.h"], "src/gui/fmB.h": [], "src/gui/fmB.cpp": ["gui/fmA.h"], "src/gui/fmA.h": []},
     "src/gui/fmA and src/gui/fmB include each other"),
    ("a longer cycle of window units",
     {"src/gui/fmA.h": ["gui/fmB.h"], "src/gui/fmB.h": ["gui/fmC.h"], "src/gui/fmC.cpp": ["gui/fmA.h"],
      "src/gui/fmC.h": []},
     "include cycle between units: src/gui/fmA -> src/gui/fmB -> src/gui/fmC -> src/gui/fmA"),
    ("the About box and the main window that include each other",
     {"src/gui/app/fmAbout.cpp": ["gui/app/fmMain.h"], "src/gui/app/fmAbout.h": [],
      "src/gui/app/fmMain.cpp": ["gui/app/fmAbout.h"], "src/gui/app/fmMain.h": []},
     "src/gui/app/fmAbout and src/gui/app/fmMain include each other"),
    ("subsystems over the shared windows",
     {"src/gui/common/WindowSeams.h": [], "src/gui/check/fmWinCheck.cpp": ["gui/common/WindowSeams.h"],
      "src/gui/app/fmMain.cpp": ["gui/check/fmWinCheck.h", "gui/common/WindowSeams.h", "check/WinCheckModel.h"],
      "src/gui/check/fmWinCheck.h": [], "src/check/WinCheckModel.h": []},
     ""),
    ("the shared windows include a subsystem's window",
     {"src/gui/common/WindowSeams.cpp": ["gui/check/fmWinCheck.h"], "src/gui/check/fmWinCheck.h": []},
     'src/gui/common/WindowSeams.cpp: the shared windows include "gui/check/fmWinCheck.h" of a subsystem'),
    ("the shared windows include a subsystem's logic",
     {"src/gui/common/ReportPrint.h": ["check/WinReport.h"], "src/gui/check/fmWinCheck.h": [],
      "src/check/WinReport.h": []},
     'src/gui/common/ReportPrint.h: the shared windows include "check/WinReport.h" of a subsystem'),
    ("subsystem folders that include each other",
     {"src/gui/check/fmWinCheck.cpp": ["gui/filterui/fmFilter.h"], "src/gui/check/fmWinCheck.h": [],
      "src/gui/filterui/fmFilter.cpp": ["gui/check/fmWinCheck.h"], "src/gui/filterui/fmFilter.h": []},
     "include cycle: src/gui/check -> src/gui/filterui -> src/gui/check"),
    ("logic includes a window of a subsystem folder",
     {"src/check/WinReport.cpp": ["gui/check/fmWinCheck.h"], "src/gui/check/fmWinCheck.h": []},
     'src/check/WinReport.cpp: logic includes the window header "gui/check/fmWinCheck.h"'),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for top in ("Lib", "src"):
            Path(root, top).mkdir()
        for name, includes in files.items():
            path = Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{i}"\n' for i in includes))
        done = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class Rules(unittest.TestCase):
    def test_cases(self):
        for name, files, finding in CASES:
            with self.subTest(name):
                code, out = run(files)
                if finding:
                    self.assertEqual(code, 1, out)
                    self.assertIn("  " + finding + "\n", out)
                else:
                    self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
