"""End-to-end tests of the editor windows: open, edit and save with the
file's bytes and line ends kept, Copy'n'Save, Find, Replace, the question
when a modified file is closed, and a source file saved from the editor
reaching the catalogue.

Usage: python3 test_editor.py <path of the ferret binary> [unittest options]
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import FerretSession  # noqa: E402

FERRET = None
NOT_FOUND = "Search string not found."


def frame_position(lines):
    """(line, column) the editor's frame shows, or None."""
    match = re.search(r"[ *] (\d+):(\d+) ", "\n".join(lines))
    return (int(match.group(1)), int(match.group(2))) if match else None


class EditorTest(unittest.TestCase):
    def started(self, **options):
        session = FerretSession(FERRET, **options)
        self.addCleanup(session.close)
        session.start()
        session.wait_for("Copy'n'Save")
        return session

    def open_file(self, session, name):
        """Opens name (relative to the session's directory) through File, Open."""
        session.keys("F3")
        session.wait_for("Open file")
        session.wait_cursor_row(self.row_of(session, "Name") + 1)
        session.type(name)
        session.keys("Enter")
        session.wait_for(session.path(name))
        self.wait_position(session, 1, 1)

    @staticmethod
    def row_of(session, text):
        """1-based row of the first line holding text."""
        lines = session.wait_for(text)
        return next(i for i, line in enumerate(lines) if text in line) + 1

    @staticmethod
    def wait_position(session, line, column):
        """Waits until the frame shows the cursor at line:column."""
        return session.wait_match(r"[ *] %d:%d " % (line, column))

    def new_editor(self, session):
        """Opens an untitled editor through File, New; returns once typing reaches it."""
        self.menu(session, "M-f", "DOS shell", "n")
        session.wait_for("Untitled")
        self.wait_position(session, 1, 1)
        session.wait_until(lambda lines: session.cursor() == (2, 4, True), "the cursor in the text")

    def menu(self, session, menu_key, item_text, item_key):
        session.keys(menu_key)
        session.wait_for(item_text)
        session.keys(item_key)


class OpenEditSave(EditorTest):
    def test_bytes_and_line_ends_survive_an_edit_and_a_save(self):
        session = self.started()
        # Latin-1 bytes on a CR LF line: shown in the PC character set, kept as they are.
        session.write("doc.txt", b"alpha\r\nbeta \xe9\x80\r\n", mode="wb")
        self.open_file(session, "doc.txt")
        session.wait_for("beta \u0398\u00c7")
        session.keys("C-End")
        self.wait_position(session, 3, 1)
        session.type("gamma")
        self.wait_position(session, 3, 6)
        session.wait_match(r" \* 3:6 ")  # the modified mark
        session.keys("Enter")
        self.wait_position(session, 4, 1)
        session.type("\u03b4\t!")  # typed text goes in as UTF-8; the tab reaches column 9
        self.wait_position(session, 4, 10)
        session.wait_for("\u03b4       !")
        session.keys("F2")
        session.wait_file("doc.txt", b"alpha\r\nbeta \xe9\x80\r\ngamma\r\n\xce\xb4\t!")
        session.wait_match(r"   4:10 ")  # saved: no mark

    def test_an_unknown_name_opens_empty_and_saving_creates_the_file(self):
        session = self.started()
        self.open_file(session, "new.txt")
        session.type("first")
        self.wait_position(session, 1, 6)
        session.keys("F2")
        session.wait_file("new.txt", b"first")


class TypingAndPasting(EditorTest):
    def test_a_long_paste_arrives_whole(self):
        session = self.started()
        lines = ["line %03d\t\u00e9t\u00e9 \u4e2d\u6587 %s" % (n, "x" * (n % 50)) for n in range(120)]
        pasted = "\n".join(lines) + "\n"
        session.write("paste-source.txt", pasted)
        self.open_file(session, "pasted.txt")
        # tmux pastes its buffer in one burst, line ends as carriage returns, as terminals do.
        session.tmux("load-buffer", session.path("paste-source.txt"))
        session.tmux("paste-buffer", "-t", "ferret")
        # A loaded machine takes a while over 120 lines: wait while the position moves.
        session.wait_progress(lambda lines: frame_position(lines) == (121, 1), "the paste's end at 121:1",
                              frame_position)
        session.keys("F2")
        session.wait_file("pasted.txt", pasted.encode("utf-8"))

    def test_wide_characters_take_two_cells_and_the_cursor_never_lands_inside(self):
        session = self.started()
        self.open_file(session, "wide.txt")
        session.type("a\u4e2d\u6587b")
        self.wait_position(session, 1, 7)  # 1 + 2 + 2 + 1 cells before the cursor
        session.wait_for("a\u4e2d\u6587b")
        for column in (6, 4, 2, 1):
            session.keys("Left")
            self.wait_position(session, 1, column)
        session.keys("Right")
        self.wait_position(session, 1, 2)


class Clipboard(EditorTest):
    def test_copy_show_hide_and_paste(self):
        session = self.started()
        session.write("copy.txt", "alpha beta\n")
        self.open_file(session, "copy.txt")
        session.keys("S-End")
        self.wait_position(session, 1, 11)
        session.keys("C-Insert")  # Copy
        self.menu(session, "M-e", "Search again", "s")  # Show clipboard
        session.wait_for("Clipboard")
        session.wait_for("alpha beta")
        self.menu(session, "M-w", "Cascade", "c")  # closing the clipboard only hides it
        session.wait_gone("Clipboard")
        session.wait_for(session.path("copy.txt"))
        session.keys("Down")
        self.wait_position(session, 2, 1)
        session.keys("S-Insert")  # Paste
        session.wait_match(r"\* 2:11 ")
        session.keys("F2")
        session.wait_file("copy.txt", b"alpha beta\nalpha beta")


class CopyAndSave(EditorTest):
    def test_two_selections_are_appended_with_the_separator(self):
        session = self.started()
        session.write("words.txt", "one two\r\nthree four\r\n")
        self.open_file(session, "words.txt")
        for column in (2, 3, 4):
            session.keys("S-Right")
            self.wait_position(session, 1, column)
        session.keys("M-c")
        session.wait_for("Enter Filename to Save Selection")
        session.wait_cursor_row(self.row_of(session, "Name") + 1)
        session.type("selections.txt")
        session.keys("Enter")
        session.wait_gone("Enter Filename to Save Selection")
        session.wait_file("selections.txt", b"one\n=====\n")
        # The second selection is made backwards, over a line end.
        session.keys("Down")
        self.wait_position(session, 2, 4)
        session.keys("End")
        self.wait_position(session, 2, 11)
        session.keys("S-Up")
        self.wait_position(session, 1, 8)
        session.keys("M-c")
        session.wait_file("selections.txt", b"one\n=====\n\nthree four\n=====\n")
        self.assertNotIn("Enter Filename to Save Selection", session.text())

    def test_without_a_selection_nothing_is_asked(self):
        session = self.started()
        session.write("words.txt", "one\n")
        self.open_file(session, "words.txt")
        session.keys("M-c")
        session.keys("End")
        self.wait_position(session, 1, 4)
        self.assertNotIn("Enter Filename to Save Selection", session.text())


class FindAndReplace(EditorTest):
    def test_find_of_a_missing_word_says_so(self):
        session = self.started()
        session.write("text.txt", "a cat and a dog\n")
        self.open_file(session, "text.txt")
        self.menu(session, "M-e", "Search again", "f")
        session.wait_for("Text to find")
        session.wait_cursor_row(self.row_of(session, "Text to find") + 1)
        session.type("zebra")
        session.keys("Enter")
        session.wait_for(NOT_FOUND)
        session.keys("Enter")
        session.wait_gone(NOT_FOUND)
        # A word that is there is selected: the cursor goes to its end.
        self.menu(session, "M-e", "Search again", "f")
        session.wait_for("Text to find")
        session.wait_cursor_row(self.row_of(session, "Text to find") + 1)
        session.type("dog")
        session.keys("Enter")
        self.wait_position(session, 1, 16)

    def test_replace_all_replaces_every_occurrence_without_a_message(self):
        session = self.started()
        session.write("pets.txt", "cat dog cat\ncatalog\n")
        self.open_file(session, "pets.txt")
        self.menu(session, "M-e", "Search again", "r")
        session.wait_for("New text")
        find_row = self.row_of(session, "Text to find") + 1
        session.wait_cursor_row(find_row)
        session.type("cat")
        session.keys("Tab")
        session.wait_cursor_row(find_row + 3)
        session.type("bird")
        # Case sensitive, Whole words only, Prompt on replace, Replace all: one row each.
        for row in range(find_row + 5, find_row + 9):
            session.keys("Tab")
            session.wait_cursor_row(row)
        session.keys("Space")
        session.wait_match(r"\[[^ ]\] Replace all")
        session.keys("Tab")  # to OK, which shows no cursor
        session.wait_until(lambda lines: session.cursor()[1] != find_row + 8, "the focus on OK")
        session.keys("Enter")
        session.wait_gone("New text")
        session.keys("F2")
        session.wait_file("pets.txt", b"bird dog bird\nbirdalog\n")
        self.assertNotIn(NOT_FOUND, session.text())


    def test_prompted_replacements_ask_below_a_cursor_in_the_upper_part(self):
        session = self.started()
        session.write("pets.txt", "cat cat\n")
        self.open_file(session, "pets.txt")
        self.menu(session, "M-e", "Search again", "r")
        session.wait_for("New text")
        find_row = self.row_of(session, "Text to find") + 1
        session.wait_cursor_row(find_row)
        session.type("cat")
        session.keys("Tab")
        session.wait_cursor_row(find_row + 3)
        session.type("cow")
        for row in range(find_row + 5, find_row + 9):
            session.keys("Tab")
            session.wait_cursor_row(row)
            if row >= find_row + 7:  # Prompt on replace, Replace all
                session.keys("Space")
                session.wait_until(lambda lines: lines[row - 1][lines[row - 1].index("[") + 1] != " ",
                                   "the box on row %d checked" % row)
        session.keys("Tab")
        session.wait_until(lambda lines: session.cursor()[1] != find_row + 8, "the focus on OK")
        session.keys("Enter")
        prompt = "Replace this occurence?"
        row = self.row_of(session, prompt)
        self.assertGreater(row, session.height // 2)  # the cursor is on row 4: the prompt goes to the bottom
        session.keys("y")
        session.wait_for("cow cat")
        session.wait_for(prompt)
        session.keys("n")
        session.wait_gone(prompt)
        session.keys("F2")
        session.wait_file("pets.txt", b"cow cat\n")
        self.assertNotIn(NOT_FOUND, session.text())


class ClosingAModifiedFile(EditorTest):
    def test_the_answer_decides(self):
        cases = [
            # answer, file afterwards, window still open
            ("y", b"Xoriginal\n", False),
            ("n", b"original\n", False),
            ("Escape", b"original\n", True),
        ]
        for answer, content, stays in cases:
            with self.subTest(answer=answer):
                session = self.started()
                session.write("keep.txt", "original\n")
                self.open_file(session, "keep.txt")
                session.type("X")
                self.wait_position(session, 1, 2)
                self.menu(session, "M-w", "Cascade", "c")
                question = session.path("keep.txt") + " has been modified. Save?"
                session.wait_for(question)
                session.keys(answer)
                session.wait_gone(question)
                session.wait_file("keep.txt", content)
                if stays:
                    self.wait_position(session, 1, 2)
                else:
                    session.wait_gone(session.path("keep.txt"))
                session.close()

    def test_an_untitled_text_is_discarded_without_a_question(self):
        session = self.started()
        self.new_editor(session)
        session.type("scratch")
        self.wait_position(session, 1, 8)
        self.menu(session, "M-w", "Cascade", "c")
        session.wait_gone("Untitled")
        self.assertNotIn("Save?", session.text())
        # The desktop the window covered is drawn again.
        session.wait_until(lambda lines: lines[1].startswith("\u2591" * 4), "the desktop's shade")


class Quitting(EditorTest):
    def test_quit_asks_for_named_texts_only_and_cancel_stops_it(self):
        session = self.started()
        self.new_editor(session)
        session.type("untitled scratch")
        self.wait_position(session, 1, 17)
        session.write("named.txt", "text\n")
        self.open_file(session, "named.txt")
        session.type("more ")
        self.wait_position(session, 1, 6)
        question = session.path("named.txt") + " has been modified. Save?"
        session.keys("M-x")
        session.wait_for("Do you really want to exit?")
        session.keys("Enter")
        session.wait_for(question)
        session.keys("Escape")  # Cancel: the program goes on
        session.wait_gone(question)
        self.wait_position(session, 1, 6)
        self.assertTrue(session.running())
        session.keys("M-x")
        session.wait_for("Do you really want to exit?")
        session.keys("Enter")
        session.wait_for(question)
        session.keys("y")
        self.assertEqual(session.wait_exit(), 0)
        session.wait_file("named.txt", b"more text\n")


class SourceFiles(EditorTest):
    def test_a_lower_case_src_file_saved_from_the_editor_reaches_the_catalogue(self):
        session = self.started(sources=0)
        try:
            session.wait_for("Available", timeout=5)
        except AssertionError:
            self.skipTest("no question window lists the catalogue in this build")
        self.assertNotIn("Made In Editor", session.text())
        self.new_editor(session)
        session.type('Headline: Made In Editor\r(: source\r:ip-name "127.0.0.1"\r:tcp-port 210\r'
                     ':database-name "made"\r)\r')
        self.wait_position(session, 7, 1)
        session.keys("F2")
        session.wait_for("Save file as")
        session.wait_cursor_row(self.row_of(session, "Name") + 1)
        session.type(os.path.join(session.local_sources, "made.src"))
        session.keys("Enter")
        session.wait_gone("Save file as")
        session.wait_for(os.path.join(session.local_sources, "made.src"))
        self.menu(session, "M-w", "Cascade", "c")
        session.wait_for("Made In Editor")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_editor.py <ferret binary> [unittest options]")
    FERRET = sys.argv.pop(1)
    unittest.main(verbosity=2)
