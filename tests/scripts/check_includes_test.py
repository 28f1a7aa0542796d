#!/usr/bin/env python3
"""The include check passes a tree that keeps the layers and fails each kind of
forbidden include, in a small repository made up for each case."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"

# A tiny tree that keeps every rule: a window in question/ui/, a plain question
# file, the codec, the session, ferret-query and the server's rooms.
LAYERED_TREE = {
    "base/checked_memory.h": "#include <cstddef>\n",
    "protocol/codec.h": '#include "base/checked_memory.h"\n',
    "session/link.cpp": '#include "protocol/codec.h"\n#include "transport/header.h"\n',
    "question/ui/window.h": "#include <final/final.h>\n",
    "question/ui/window.cpp": '#include "question/ui/window.h"\n#include "question/plain.h"\n#include "ui/dialog.h"\n',
    "question/plain.h": '#include "session/link.h"\n#include "desktop/commands.h"\n',
    "ui/dialog.h": '#include <final/final.h>\n#include "desktop/commands.h"\n',
    "app/ui/main.cpp": '#include "app/ui/client.h"\n#include "question/ui/window.h"\n',
    "tools/ferret_query/main.cpp": '#include "session/link.h"\n#include "question/plain.h"\n',
    "server/index/store.cpp": '#include "server/index/store.h"\n#include "transport/header.h"\n',
    "server/index/terms.cpp": '#include "words/word_tokenizer.h"\n',
    "words/word_tokenizer.cpp": '#include "words/word_tokenizer.h"\n',
    "editor/lit_words.cpp": '#include "words/question_words.h"\n#include "base/checked_memory.h"\n',
    "server/answer/search.cpp": '#include "server/index/store.h"\n#include "server/options.h"\n',
    "server/net/loop.cpp": '#include "server/answer/search.h"\n#include <poll.h>\n',
    "server/main.cpp": '#include "server/net/loop.h"\n',
}

# (case, file, its text, words the report must contain)
FORBIDDEN = [
    ("codec uses the session", "protocol/codec.cpp", '#include "session/link.h"\n', "protocol/ may not use session/"),
    ("codec uses the UI kit", "protocol/codec.cpp", '#include "ui/modal_dialog.h"\n', "a header of window code"),
    ("codec uses the desktop", "protocol/codec.cpp", '#include "desktop/commands.h"\n', "protocol/ may not use desktop/"),
    ("the words use the editor", "words/question_words.cpp", '#include "editor/text_document.h"\n',
     "words/ may not use editor/"),
    ("the words use base", "words/question_words.cpp", '#include "base/checked_memory.h"\n', "words/ may not use base/"),
    ("base uses the desktop", "base/names.cpp", '#include "desktop/commands.h"\n', "base/ may not use desktop/"),
    ("session uses FINAL CUT", "session/link.cpp", "#include <final/final.h>\n", "window code only"),
    ("server uses the session", "server/answer/search.cpp", '#include "session/link.h"\n',
     "server/answer/ may not use session/"),
    ("the index uses the network loop", "server/index/store.cpp", '#include "server/net/loop.h"\n',
     "server/index/ may not use server/net/"),
    ("the answers use the network loop", "server/answer/search.cpp", '#include "server/net/loop.h"\n',
     "server/answer/ may not use server/net/"),
    ("ferret-dump uses the session", "tools/ferret_dump/dump.cpp", '#include "session/link.h"\n',
     "tools/ferret_dump/ may not use session/"),
    ("plain file uses FINAL CUT", "question/plain.cpp", "#include <final/final.h>\n", "window code only"),
    ("plain file uses a window header of its subsystem", "question/plain.cpp", '#include "question/ui/window.h"\n',
     "a header of window code"),
    ("plain file uses the UI kit", "question/plain.cpp", '#include "ui/dialog.h"\n', "a header of window code"),
    ("ferret-query uses a window header", "tools/ferret_query/main.cpp", '#include "question/ui/window.h"\n',
     "a header of window code"),
    ("subsystem uses the shell", "sources/catalogue.cpp", '#include "app/startup.h"\n', "sources/ may not use app/"),
    ("subsystem window uses the shell", "sources/ui/dialog.cpp", '#include "app/ui/client.h"\n',
     "sources/ui/ may not use app/ui/"),
    ("the editor uses the sources", "editor/text.cpp", '#include "sources/source_file.h"\n',
     "editor/ may not use sources/"),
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
                                    "server/net/b.cpp": '#include "session/x.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("2 forbidden include(s)", report)


if __name__ == "__main__":
    unittest.main()
