"""End-to-end test of the lit words of a fetched document, against a real
ferret-server: the question's words in the highlight colour (read with the
pane's attributes), the count in the title, F4 and Shift-F4 on the status
line and between the matches, F1, the saved bytes, and a file opened with
Open that lights nothing; the reverse lighting on a terminal without
colours; and the words lit in the headlines of the Results list.

Usage: python3 test_lit_words.py <ferret> <ferret-server> [unittest options]
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_question  # noqa: E402
from test_question import LIST_COLUMN, QuestionTest  # noqa: E402

# A document whose first lit word is far below the first screenful: the
# window must scroll to it. Its headline (the first line) has none.
FILLER = ["Line %02d of the survey, about rivers and the hills." % n for n in range(1, 41)]
OTTER_TEXT = "\n".join(["River Animals"] + FILLER + [
    "Here the OTTER's den: otters swim, an otter dives.",
    "The rotter log is no den for otter pups.",
    "",
]) + "\n"
DOCUMENTS = {"otters.txt": OTTER_TEXT, "heron.txt": "Grey Heron\nA heron waits.\n",
             "notes.txt": "Otter Notes\nAn otter eats fish.\n"}

# The lit words' background with 16 colours and more: bright yellow.
LIT = "bg 103"
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def apply_sgr(look, parameters):
    """look (foreground, background, attributes) after one SGR sequence."""
    foreground, background, attributes = look
    numbers = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
    i = 0
    while i < len(numbers):
        n = numbers[i]
        if n == 0:
            foreground, background, attributes = None, None, frozenset()
        elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
            if n == 38:
                foreground = "5;%d" % numbers[i + 2]
            else:
                background = "5;%d" % numbers[i + 2]
            i += 2
        elif 30 <= n <= 37 or 90 <= n <= 97:
            foreground = str(n)
        elif 40 <= n <= 47 or 100 <= n <= 107:
            background = str(n)
        elif n == 39:
            foreground = None
        elif n == 49:
            background = None
        elif n in (22, 24, 25, 27):
            attributes = attributes - {str(n - 20)}
        else:
            attributes = attributes | {str(n)}
        i += 1
    return foreground, background, attributes


def cells(styled):
    """The characters of a styled pane line, each with its look: (foreground,
    background, attributes), colours as SGR numbers."""
    result = []
    look = (None, None, frozenset())
    position = 0
    for match in SGR.finditer(styled):
        result.extend((character, look) for character in styled[position:match.start()])
        look = apply_sgr(look, match.group(1))
        position = match.end()
    result.extend((character, look) for character in styled[position:])
    return result


def lit(look, parameter):
    """Whether a look shows parameter: a background ("bg 103") or an attribute ("7")."""
    foreground, background, attributes = look
    return parameter == "bg %s" % background if parameter.startswith("bg ") else parameter in attributes


def looks(styled, word):
    """The look (SGR state) of each occurrence of word in the line, and of the cell before each."""
    line = cells(styled)
    text = "".join(character for character, _ in line)
    found = []
    for match in re.finditer(re.escape(word), text):
        inside = {line[i][1] for i in range(match.start(), match.end())}
        found.append((inside, line[match.start() - 1][1] if match.start() > 0 else None))
    return text, found


class LitWords(QuestionTest):
    def fetched(self, env=None):
        server = self.server({"animals": DOCUMENTS})
        session = self.started_with([("Animals", server.port, "animals")], env)
        self.add_sources(session, "Animals")
        self.ask(session, "Otter")
        session.double_click(LIST_COLUMN, self.result_row(session, "River Animals"))
        session.wait_for("Untitled - 4 matches")
        return session

    def started_with(self, sources, env):
        if env is None:
            return self.started(sources, help_file=True)
        # As QuestionTest.started, with the terminal's own variables.
        with open(test_question.HELP_FILE, encoding="utf-8") as shipped:
            help_text = shipped.read()
        session = test_question.FerretSession(test_question.FERRET, sources=0, type_table="TEXT 1\n",
                                              help_file=help_text, env=env)
        self.addCleanup(session.close)
        for index, (name, port, database) in enumerate(sources):
            session.write(os.path.join(session.common_sources, "s%d.src" % index),
                          test_question.SOURCE_FILE.format(name=name, server="127.0.0.1", port=port,
                                                           database=database))
        session.start()
        session.wait_for("New Question")
        session.wait_cursor_row(test_question.QUERY_ROW)
        return session

    def row_of(self, session, text):
        return next(row for row, line in enumerate(session.screen()) if text in line)

    def lit_look(self, session, text, word, lit_parameter):
        """Asserts that every word in the screen line holding text shows
        lit_parameter in its look, and the cell before it does not."""
        row = self.row_of(session, text)
        shown, found = looks(session.styled_line(row), word)
        self.assertTrue(found, shown)
        for inside, before in found:
            self.assertEqual(len(inside), 1, "one look for the whole word %r in %r" % (word, shown))
            self.assertTrue(lit(next(iter(inside)), lit_parameter), "%r lit in %r" % (word, shown))
            self.assertFalse(before is not None and lit(before, lit_parameter), "the cell before %r is dark" % word)
        return row

    def position(self, session, line_and_column):
        """Waits for the frame to show the cursor at "line:column"."""
        return session.wait_until(lambda lines: " %s " % line_and_column in lines[-2], line_and_column)

    def test_lit_words_moves_help_and_the_saved_bytes(self):
        session = self.fetched()
        # The first match is in view, with the cursor on it (line 43, after the headline line).
        self.position(session, "43:10")
        row = self.lit_look(session, "Here the OTTER's den", "OTTER", LIT)
        self.lit_look(session, "Here the OTTER's den", "otter", LIT)  # in "otters" too: a word of its own
        shown, found = looks(session.styled_line(row + 1), "rotter")
        self.assertFalse(any(lit(look, LIT) for inside, _ in found for look in inside), "'rotter' stays dark")
        shown, found = looks(session.styled_line(row + 1), "otter")
        self.assertEqual([any(lit(look, LIT) for look in inside) for inside, _ in found], [False, True],
                         "the 'otter' in 'rotter' stays dark, the word lights: %r" % shown)
        # The status line follows the commands when the program is idle.
        session.wait_until(lambda lines: "F4/Shift-F4" in lines[-1], "F4/Shift-F4 on the status line")
        # F4 selects the next match, round the text; Shift-F4 the previous one.
        plain = session.styled_line(row)
        session.keys("F4")
        self.position(session, "43:29")
        self.assertNotEqual(session.styled_line(row), plain)
        shown, found = looks(session.styled_line(row), "otters")
        self.assertFalse(any(lit(look, LIT) for look in found[0][0]), "the selected match shows as the selection")
        for expected in ("43:44", "44:35", "43:15"):
            session.keys("F4")
            self.position(session, expected)
        for expected in ("44:35", "43:44"):
            session.keys("S-F4")
            self.position(session, expected)
        # F1 explains the keys.
        session.keys("F1")
        session.wait_for("Lit words in a fetched document")
        session.wait_for("select the next lit word")
        session.keys("Escape")
        session.wait_gone("select the next lit word")
        # Saved, the document keeps its bytes.
        session.keys("F2")
        session.wait_for("Save file as")
        session.wait_cursor_row(self.row_of(session, "Name") + 2)  # the name line, below its label
        path = session.path("otters-saved.txt")
        session.type(path)
        session.wait_for("otters-saved.txt")
        session.keys("Enter")
        session.wait_gone("Save file as")
        session.wait_until(lambda lines: os.path.exists(path), path)
        with open(path, "rb") as saved:
            data = saved.read()
        match = re.match(rb"Headline: +\d+ River Animals\n", data)
        self.assertIsNotNone(match, data[:80])
        self.assertEqual(data[match.end():], OTTER_TEXT.encode())
        # The same text opened with Open lights nothing.
        session.write("plain.txt", data.decode())
        session.keys("F3")
        session.wait_for("Open file")
        session.wait_cursor_row(self.row_of(session, "Name") + 2)
        session.type("plain.txt")
        session.wait_for("plain.txt")
        session.keys("Enter")
        session.wait_gone("Open file")
        session.wait_for(session.path("plain.txt"))
        self.position(session, "1:1")
        lines = session.wait_until(lambda lines: "F4/Shift-F4" not in lines[-1], "the status line without F4")
        self.assertNotIn("matches", lines[1])
        session.keys("C-End")
        session.wait_for("The rotter log")
        row = self.row_of(session, "Here the OTTER's den")
        self.assertFalse(any(lit(look, LIT) for _, look in cells(session.styled_line(row))), "nothing lit")

    def test_closing_the_document_takes_f4_off_the_status_line(self):
        session = self.fetched()
        self.position(session, "43:10")
        session.wait_until(lambda lines: "F4/Shift-F4" in lines[-1], "F4/Shift-F4 on the status line")
        session.keys("M-F3")
        session.wait_gone("matches")
        session.wait_until(lambda lines: "F4/Shift-F4" not in lines[-1], "the status line without F4")

    def test_the_results_list_lights_the_words_off_the_cursor_line(self):
        server = self.server({"animals": DOCUMENTS})
        session = self.started([("Animals", server.port, "animals")])
        self.add_sources(session, "Animals")
        self.ask(session, "Otter")
        self.focus_result(session, "River Animals")

        def notes_lit(lines):
            row = next(row for row, line in enumerate(lines) if "Otter Notes" in line)
            shown, found = looks(session.styled_line(row), "Otter")
            return found and all(lit(look, LIT) for look in found[0][0])
        session.wait_until(notes_lit, "Otter lit in the headline of Otter Notes")
        row = self.row_of(session, "River Animals")
        self.assertFalse(any(lit(look, LIT) for _, look in cells(session.styled_line(row))),
                         "nothing lit on the cursor line")
        # On the cursor line the cursor's colours win.
        session.click_until(LIST_COLUMN, self.row_of(session, "Otter Notes") + 1, lambda lines: not notes_lit(lines),
                            "the cursor's colours on Otter Notes")

    def test_lit_words_without_colours_and_in_eight(self):
        for term, parameter in (("xterm-mono", "7"), ("xterm", "bg 43")):
            with self.subTest(term=term):
                session = self.fetched({"TERM": term})
                self.position(session, "43:10")
                self.lit_look(session, "Here the OTTER's den", "OTTER", parameter)
                session.close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: test_lit_words.py <ferret> <ferret-server> [unittest options]")
    test_question.FERRET, test_question.SERVER = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main(verbosity=2)
