#!/usr/bin/env python3
"""The include check passes a tree that keeps the layers and fails each kind of
forbidden include, in a small repository made up for each case."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"

# A tiny tree that keeps every rule: a window in question/ listed in its *_ui
# library, a plain question file, the codec, the session and ferret-query.
LAYERED_TREE = {
    "protocol/codec.h": '#include "app/base/checked_memory.h"\n',
    "session/link.cpp": '#include "protocol/codec.h"\n#include "transport/header.h"\n',
    "question/CMakeLists.txt": (
        "add_library(ferret_question STATIC plain.cpp)\n"
        "if(FERRET_UI)\n  add_library(ferret_question_ui STATIC\n    window.cpp  # the window\n  )\nendif()\n"),
    "question/window.h": "#include <final/final.h>\n",
    "question/window.cpp": '#include "question/window.h"\n#include "question/plain.h"\n',
    "question/plain.h": '#include "session/link.h"\n',
    "tools/ferret_query/main.cpp": '#include "session/link.h"\n#include "question/plain.h"\n',
    "server/answer.cpp": '#include "transport/header.h"\n#include <poll.h>\n',
}

# (case, file, its text, words the report must contain)
FORBIDDEN = [
    ("codec uses the session", "protocol/codec.cpp", '#include "session/link.h"\n', "protocol/ may not use session/"),
    ("codec uses a window header", "protocol/codec.cpp", '#include "app/ui/modal_dialog.h"\n', "may not use app/ui/"),
    ("session uses FINAL CUT", "session/link.cpp", "#include <final/final.h>\n", "window code only"),
    ("server uses the session", "server/answer.cpp", '#include "session/link.h"\n', "server/ may not use session/"),
    ("ferret-dump uses the session", "tools/ferret_dump/dump.cpp", '#include "session/link.h"\n',
     "tools/ferret_dump/ may not use session/"),
    ("unlisted file uses FINAL CUT", "question/plain.cpp", "#include <final/final.h>\n", "window code only"),
    ("plain file uses a window header", "question/plain.cpp", '#include "question/window.h"\n',
     "a header of window code"),
    ("ferret-query uses a window header", "tools/ferret_query/main.cpp", '#include "question/window.h"\n',
     "a header of window code"),
    ("subsystem uses the shell", "sources/dialog.cpp", '#include "app/client_app.h"\n', "sources/ may not use app/"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        return done.returncode, done.stderr


class IncludeCheckTest(unittest.TestCase):
    def test_a_layered_tree_passes(self):
        status, report = run_check(LAYERED_TREE)
        self.assertEqual(status, 0, report)
        self.assertEqual(report, "")

    def test_each_forbidden_include_fails_with_its_place(self):
        for case, name, text, words in FORBIDDEN:
            with self.subTest(case):
                status, report = run_check({**LAYERED_TREE, name: text})
                self.assertEqual(status, 1, report)
                self.assertIn(f"{name}:1:", report)
                self.assertIn(words, report)

    def test_every_problem_is_reported_not_only_the_first(self):
        status, report = run_check({**LAYERED_TREE, "protocol/a.cpp": '#include "session/x.h"\n',
                                    "server/b.cpp": '#include "session/x.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("2 forbidden include(s)", report)


if __name__ == "__main__":
    unittest.main()
