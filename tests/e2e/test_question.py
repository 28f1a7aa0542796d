"""End-to-end tests of the question window against a real ferret-server: the
first window, adding sources, running a question, the sorted results and the
documents count, relevance feedback as the server receives it, fetching a
short text, a long text and a binary document, aborting a slow transfer with
a mouse click, a diagnostic line, a server that is down, a run stopped with
Esc while a silent server holds it, and the summary of failed sources.

Usage: python3 test_question.py <ferret> <ferret-server> [unittest options]
"""

import os
import re
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import DEFAULT_TIMEOUT, SOURCE_FILE, FerretSession  # noqa: E402
from wais_server import WaisServer  # noqa: E402

FERRET = None
SERVER = None
HELP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "WAISHELP.HLP")

# The question window on an 80x25 screen. A control at cell (x, y) of the
# window's layout is at screen column 5 + x and row 4 + y (1-based).
def screen_column(x):
    return 5 + x


def screen_row(y):
    return 4 + y


TITLE_ROW = 3
AVAILABLE_ROWS = range(screen_row(2), screen_row(7))
SOURCES_ROWS = AVAILABLE_ROWS
QUERY_ROW = screen_row(8)
COUNT_ROW = screen_row(9)
RESULT_ROWS = range(screen_row(10), screen_row(15))
RELEVANT_ROWS = range(screen_row(16), screen_row(19))
MESSAGE_ROW = screen_row(19)
LIST_COLUMN = screen_column(3)          # inside the Available, Results and Relevant lists
SOURCES_COLUMN = screen_column(36)      # inside the Sources list
RELATE_BUTTON = (screen_column(62), screen_row(8))
SPOOL_FILE = "wais.$$$"

BIG_LINE = "The ice of the glacier moves towards the river a little every year.\n"
BIG_TEXT = "Glacier Survey\n" + BIG_LINE * 600          # about 41000 bytes
GIF_BYTES = b"GIF89a" + bytes(range(256)) * 8 + b"\x00;"

ANIMALS = {
    "otters.txt": "The Eurasian Otter\nOtters hunt fish in the river at night.\n",
    "salmon.txt": "The Atlantic Salmon\nSalmon swim up the river, river after river, to spawn.\n",
    "heron.txt": "The Grey Heron\nA heron stands still in the river shallows and waits for fish.\n",
    "glacier.txt": BIG_TEXT,
    "logo.gif": GIF_BYTES,
}
WEATHER = {
    "fog.txt": "Fog on the River\nFog rises from the river at dawn.\n",
    "rain.txt": "Rain\nRain falls on the hills.\n",
}


def free_port():
    """A local port that nothing listens on."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class SilentServer:
    """Accepts connections on a free local port and never answers."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.held = []
        self.listener.settimeout(0.1)
        self.stopping = False
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while not self.stopping:
            try:
                connection, _ = self.listener.accept()
                self.held.append(connection)
            except OSError:
                pass

    def close(self):
        self.stopping = True
        self.thread.join(timeout=DEFAULT_TIMEOUT)
        for connection in self.held:
            connection.close()
        self.listener.close()


class QuestionTest(unittest.TestCase):
    def server(self, databases, fault=None):
        server = WaisServer(SERVER, databases, fault=fault, record=True)
        self.addCleanup(server.close)
        return server

    def started(self, sources, help_file=False):
        """ferret with one source file per (name, port, database), its first window up;
        with the shipped help file when asked."""
        help_text = None
        if help_file:
            with open(HELP_FILE, encoding="utf-8") as shipped:
                help_text = shipped.read()
        session = FerretSession(FERRET, sources=0, type_table="TEXT 1\nGIF 0\n", help_file=help_text)
        self.addCleanup(session.close)
        for index, (name, port, database) in enumerate(sources):
            session.write(os.path.join(session.common_sources, "s%d.src" % index),
                          SOURCE_FILE.format(name=name, server="127.0.0.1", port=port, database=database))
        session.start()
        session.wait_for("New Question")
        session.wait_cursor_row(QUERY_ROW)
        return session

    # --- reading the window ---

    @staticmethod
    def list_lines(lines, rows, first, last):
        """The texts of a list's rows (screen columns first to last, 1-based)."""
        return [lines[row - 1][first - 1:last].strip() for row in rows if lines[row - 1][first - 1:last].strip()]

    def results(self, lines):
        return self.list_lines(lines, RESULT_ROWS, screen_column(2), screen_column(67))

    def relevant(self, lines):
        return self.list_lines(lines, RELEVANT_ROWS, screen_column(2), screen_column(67))

    def available(self, lines):
        return self.list_lines(lines, AVAILABLE_ROWS, screen_column(2), screen_column(22))

    def selected(self, lines):
        return self.list_lines(lines, SOURCES_ROWS, screen_column(35), screen_column(55))

    def result_row(self, session, text):
        lines = session.wait_for(text)
        return next(row for row in RESULT_ROWS if text in lines[row - 1])

    @staticmethod
    def wait_clock_ticks(session, ticks=2):
        """Waits for the clock to move ticks times. A key with nothing to show
        has been read and handled once the loop has drawn the clock twice:
        the first tick may come from a pass that began before the key arrived."""
        for _ in range(ticks):
            clock = session.screen()[0][-9:]
            session.wait_until(lambda lines: lines[0][-9:] != clock, "the clock to move")

    # --- acting on it ---

    @staticmethod
    def wait_cursor_hidden(session):
        """A list or a button has the focus: no text cursor shows."""
        session.wait_until(lambda lines: not session.cursor()[2], "the text cursor to go")

    def add_sources(self, session, *names):
        """Double-clicks each name in Available: the first click puts the cursor
        on it, the second adds it to Sources."""
        for name in names:
            lines = session.screen()
            row = next(row for row in AVAILABLE_ROWS if name in lines[row - 1][:screen_column(23)])
            session.double_click(LIST_COLUMN, row)
            session.wait_until(lambda lines: name in self.selected(lines), "%s in Sources" % name)

    def focus_result(self, session, text):
        """Clicks the result line holding text, from the Query line: once the
        text cursor has gone, the list has the focus and its cursor is on that
        line. (The toolkit may handle keys read together with a click before
        the click, so keys wait for this.)"""
        session.wait_cursor_row(QUERY_ROW)
        session.click_until(LIST_COLUMN, self.result_row(session, text), lambda lines: not session.cursor()[2],
                            "the text cursor to go")

    def ask(self, session, words):
        """Types words into an empty Query line and presses Enter there; returns the screen once
        the run has filled the Results list."""
        self.focus_query(session)
        session.type_shown(words)
        session.wait_until(lambda lines: words in lines[QUERY_ROW - 1], "%r in Query" % words)
        session.keys("Enter")
        # The Results list is filled once, when the run is over.
        return session.wait_until(lambda lines: self.results(lines), "the results of %r" % words)

    @staticmethod
    def focus_query(session):
        """Puts the focus in the Query line by a click, unless it is there:
        waits for the text cursor there before any key goes in."""
        column, row, visible = session.cursor()
        if not (visible and row == QUERY_ROW):
            session.click_until(screen_column(3), QUERY_ROW, lambda lines: session.cursor()[1:] == (QUERY_ROW, True),
                                "the text cursor in Query")

    def save_as(self, session, name):
        session.wait_for("Save File")
        session.type(name)
        session.wait_for(name)
        session.keys("Enter")
        session.wait_gone("Save File")
        path = session.path(name)
        session.wait_until(lambda lines: os.path.exists(path) and "Status" not in "\n".join(lines), path)
        with open(path, "rb") as saved:
            return saved.read()


class FirstWindow(QuestionTest):
    def test_layout_texts_focus_and_new_windows(self):
        session = self.started([("Weather", 210, "weather"), ("Animals", 210, "animals"), ("Books", 210, "b")])
        lines = session.screen()
        self.assertIn("New Question", lines[TITLE_ROW - 1])
        self.assertEqual(self.available(lines), ["Animals", "Books", "Weather"])  # sorted
        self.assertEqual(self.selected(lines), [])
        self.assertEqual(self.results(lines), [])
        self.assertIn("0 Documents", lines[COUNT_ROW - 1])
        self.assertRegex(lines[COUNT_ROW - 1], r"Max Docs +40 ")
        for label, row in (("Available", screen_row(1)), ("Sources", screen_row(1)), ("Query", screen_row(7)),
                           ("Results:", screen_row(9)), ("Relevant Documents", screen_row(15))):
            self.assertIn(label, lines[row - 1])
        self.assertEqual(lines[MESSAGE_ROW - 1][screen_column(2) - 1:screen_column(68)].strip(), "")
        # Alt-E opens the Edit menu, not Relate; Esc leaves the window open.
        session.keys("M-e")
        session.wait_for("Show clipboard")
        session.keys("Escape")
        session.wait_gone("Show clipboard")
        session.keys("Escape")
        self.wait_clock_ticks(session)  # a lone Esc, not the start of an Alt key
        session.type_shown("still here")
        session.wait_for("still here")
        self.assertIn("New Question", session.screen()[TITLE_ROW - 1])
        # >> Add by its Alt key, on the line the cursor was put on with a click.
        session.wait_cursor_row(QUERY_ROW)
        session.click_until(LIST_COLUMN, next(row for row in AVAILABLE_ROWS if "Books" in lines[row - 1]),
                            lambda lines: not session.cursor()[2], "the text cursor to go")
        session.keys("M-a")
        session.wait_until(lambda lines: self.selected(lines) == ["Books"], "Books in Sources")
        # F7 opens another window over the first, its focus in its own Query line.
        session.keys("F7")
        session.wait_until(lambda lines: "still here" not in lines[QUERY_ROW - 1] and
                           "Books" not in self.selected(lines), "the second window")
        session.wait_cursor_row(QUERY_ROW)
        session.type_shown("second")
        session.wait_until(lambda lines: "second" in lines[QUERY_ROW - 1] and "still here" not in "\n".join(lines),
                           "the second window's own Query line")
        session.keys("M-w")
        session.wait_for("Cascade")
        session.keys("c")  # Close: the first window comes back as it was
        lines = session.wait_for("still here")
        self.assertNotIn("second", session.text())
        self.assertEqual(self.selected(lines), ["Books"])
        # The window behind takes the keys again, its focus where it was: in Available.
        self.wait_cursor_hidden(session)
        weather = next(row for row in AVAILABLE_ROWS if "Weather" in lines[row - 1])
        weather_look = session.styled_line(weather - 1)
        session.press("End", lambda lines: session.styled_line(weather - 1) != weather_look,
                      "the list's cursor on Weather")
        session.keys("M-a")
        session.wait_until(lambda lines: self.selected(lines) == ["Books", "Weather"], "Weather added")


    def test_tab_order_buttons_and_refusals(self):
        session = self.started([("Animals", 210, "animals")])
        # Enter in Query with no sources: the run refuses, and the window stays as it was.
        session.keys("Enter")
        session.wait_for("No sources to search!!")
        session.keys("Enter")
        session.wait_gone("No sources to search!!")
        # Tab goes from Query to Max Docs; Enter there runs too, and checks Max Docs first.
        session.wait_cursor_row(QUERY_ROW)
        session.keys("Tab")
        session.wait_cursor_row(COUNT_ROW)
        session.keys("BSpace", "BSpace")
        session.type("0")
        session.wait_until(lambda lines: re.search(r"Max Docs +0 ", lines[COUNT_ROW - 1]), "Max Docs 0")
        session.keys("Enter")
        session.wait_for("Invalid value for MaxDocs")
        session.keys("Enter")
        session.wait_gone("Invalid value for MaxDocs")
        session.wait_cursor_row(COUNT_ROW)  # the text cursor comes back in Max Docs
        # Back before Query: the Sources list, << View, >> Del; Space presses >> Del.
        session.keys("Tab")  # Run
        self.wait_cursor_hidden(session)
        session.keys("BTab")
        session.wait_cursor_row(COUNT_ROW)
        session.keys("BTab")
        session.wait_cursor_row(QUERY_ROW)
        session.keys("BTab")
        self.wait_cursor_hidden(session)
        # Buttons show their focus only in colour: each Shift-Tab waits for
        # the colours to change, so that the toolkit reads it on its own.
        for key in ("BTab", "BTab"):
            session.press(key)
        session.keys("Space")
        session.wait_for("Only Selected sources can be deleted")
        session.keys("Enter")
        session.wait_gone("Only Selected sources can be deleted")
        # The same button by mouse.
        session.click(screen_column(27), screen_row(4))
        session.wait_for("Only Selected sources can be deleted")


class Searching(QuestionTest):
    def test_search_relate_and_feedback_in_the_next_search(self):
        server = self.server({"animals": ANIMALS, "weather": WEATHER})
        session = self.started([("Animals", server.port, "animals"), ("Weather", server.port, "weather")])
        self.add_sources(session, "Weather", "Animals")
        self.assertEqual(self.selected(session.screen()), ["Animals", "Weather"])
        lines = self.ask(session, "river")
        # The count may be drawn a moment after the list.
        lines = session.wait_until(lambda lines: not re.search(r"(?<!\d)0 Documents", lines[COUNT_ROW - 1]),
                                   "the documents count")
        results = self.results(lines)
        scores = [int(line.split()[0]) for line in results]
        self.assertEqual(scores, sorted(scores, reverse=True), results)
        self.assertEqual(len(results), 5, results)  # otters, salmon, heron, glacier, fog
        # The count is what the servers said they returned.
        returned = sum(int(count) for count in re.findall(r"search .* documents=(\d+)", server.log()))
        self.assertIn("%d Documents" % returned, lines[COUNT_ROW - 1])
        self.assertEqual(returned, 5)

        first_run = len(server.recorded())
        self.assertFalse(any(b"heron.txt" in message for message in server.recorded()))
        self.focus_result(session, "The Grey Heron")  # the cursor goes to the line clicked
        session.click(*RELATE_BUTTON)
        lines = session.wait_until(lambda lines: any("The Grey Heron" in line for line in self.relevant(lines)),
                                   "the heron among the relevant documents")
        self.assertEqual(len(self.relevant(lines)), 1)

        session.keys("M-r")  # Run again: the mark travels to both databases
        session.wait_until(lambda lines: len(server.recorded()) >= first_run + 4 and
                           self.results(lines) and "0 Documents" not in lines[COUNT_ROW - 1],
                           "the second run")
        second_run = server.recorded()[first_run:]
        self.assertEqual(sum(b"heron.txt" in message for message in second_run), 2)

    def test_short_text_opens_untitled(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Animals", server.port, "animals")])
        self.add_sources(session, "Animals")
        self.ask(session, "otter")
        session.double_click(LIST_COLUMN, self.result_row(session, "The Eurasian Otter"))
        lines = session.wait_for("Untitled")
        first = next(line for line in lines if "Headline: " in line)
        self.assertRegex(first, r"^\W?Headline: +\d+ The Eurasian Otter")
        session.wait_for("Otters hunt fish in the river at night.")
        self.assertNotIn("Status", session.text())

    def test_long_text_is_too_large_and_saved(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Animals", server.port, "animals")])
        self.add_sources(session, "Animals")
        self.ask(session, "glacier")
        self.focus_result(session, "Glacier Survey")
        session.keys("M-g")
        session.wait_for("Too large to display")
        session.keys("Enter")
        saved = self.save_as(session, "glacier-saved.txt")
        match = re.match(rb"Headline: +\d+ Glacier Survey\n", saved)
        self.assertIsNotNone(match, saved[:80])
        self.assertEqual(saved[match.end():], BIG_TEXT.encode())
        self.assertNotIn("Untitled", session.text())

    def test_save_asks_before_replacing_a_file(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Animals", server.port, "animals")])
        session.write("decoy.txt", "precious\n")
        self.add_sources(session, "Animals")
        self.ask(session, "glacier")
        self.focus_result(session, "Glacier Survey")
        session.keys("M-g")
        session.wait_for("Too large to display")
        session.keys("Enter")
        session.wait_for("Save File")
        # The spool file itself is refused: the document would go with it at exit.
        session.type(SPOOL_FILE)
        session.wait_for(SPOOL_FILE + " ")
        session.keys("Enter")
        # The warning with its long path is broken into lines inside the screen, none of it lost.
        lines = session.wait_for("is the spool file that holds the")
        self.assertIn("document.", "\n".join(lines))
        self.assertIn("Choose another name.", "\n".join(lines))
        session.keys("Enter")
        session.wait_gone("is the spool file that holds the")
        for _ in SPOOL_FILE:
            session.press("BSpace")
        session.type("decoy.txt")
        session.wait_for("decoy.txt")
        question = "decoy.txt already exists. Replace it?"
        session.keys("Enter")
        session.wait_for(question)
        # No is the default: Enter keeps the file and goes back to the dialog, the name kept.
        session.keys("Enter")
        lines = session.wait_gone(question)
        self.assertIn("Save File", "\n".join(lines))
        self.assertTrue(any("decoy.txt" in line for line in lines), "\n".join(lines))
        with open(session.path("decoy.txt")) as decoy:
            self.assertEqual(decoy.read(), "precious\n")
        # Asked again, Yes replaces it.
        session.keys("Enter")
        session.wait_for(question)
        session.keys("M-y")
        session.wait_gone("Save File")
        path = session.path("decoy.txt")
        session.wait_until(lambda lines: not os.path.exists(session.path(SPOOL_FILE)), "the spool file moved")
        with open(path, "rb") as saved:
            self.assertRegex(saved.read(80), rb"^Headline: +\d+ Glacier Survey\n")

    def test_binary_document_goes_straight_to_save(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Animals", server.port, "animals")])
        self.add_sources(session, "Animals")
        self.ask(session, "logo")
        self.focus_result(session, "logo.gif")
        session.keys("M-g")
        saved = self.save_as(session, "logo-saved.gif")
        self.assertEqual(saved, GIF_BYTES)
        self.assertNotIn("Too large to display", session.text())

    def test_diagnostic_line_cannot_be_fetched(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Nowhere", server.port, "nosuch")])
        self.add_sources(session, "Nowhere")
        self.ask(session, "river")
        row = self.result_row(session, "Unknown database: nosuch")
        session.double_click(LIST_COLUMN, row)
        self.wait_cursor_hidden(session)
        session.keys("M-g")
        # Commands are handled in order: once the typed text shows, both Gets are done.
        self.focus_query(session)
        session.press("End", lambda lines: session.cursor()[0] == lines[QUERY_ROW - 1].index("river") + 6,
                      "the cursor after the query")
        session.type_shown(" done")
        session.wait_for("river done")
        text = session.text()
        self.assertNotIn("Retrieving", text)
        self.assertNotIn("Status", text)
        self.assertFalse(session.exists(SPOOL_FILE))
        self.assertNotIn("retrieve", server.log())


class Failures(QuestionTest):
    def test_server_that_is_down(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Animals", server.port, "animals")])
        self.add_sources(session, "Animals")
        self.ask(session, "otter")
        server.stop()
        self.focus_result(session, "The Eurasian Otter")
        session.keys("M-g")
        lines = session.wait_for("Error connecting to 127.0.0.1")
        while "Connection" in "\n".join(lines) and "OK" in "\n".join(lines):  # any box the session showed
            session.press("Enter")  # one Enter per box: a second would reach the Results list and Get again
            lines = session.wait_for("Error connecting to 127.0.0.1")
        self.assertIn("Error connecting to 127.0.0.1", lines[MESSAGE_ROW - 1])
        self.assertNotIn("Untitled", "\n".join(lines))

    def test_slow_transfer_aborted_with_a_click(self):
        if subprocess.run([SERVER, "--fault", "slow:1000", "--help"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("this ferret-server has no slow fault")
        server = self.server({"animals": ANIMALS}, fault="slow:1000")  # about 40 s for the text
        session = self.started([("Animals", server.port, "animals")], help_file=True)
        self.add_sources(session, "Animals")
        self.ask(session, "glacier")
        self.focus_result(session, "Glacier Survey")
        session.keys("M-g")
        session.wait_for("Downloading...")
        session.wait_for("Retrieving")
        session.type("typed while waiting")  # swallowed
        # F1 opens the help while the transfer waits; it goes on once the help is closed.
        session.keys("F1")
        session.wait_for("The Status box shows how much")
        session.keys("Escape")
        session.wait_gone("The Status box shows how much")
        session.wait_for("Downloading...")
        session.click(2, 2)  # anywhere: here the desktop
        lines = session.wait_gone("Downloading...")
        session.wait_until(lambda lines: lines[MESSAGE_ROW - 1][screen_column(2) - 1:screen_column(68)].strip() == "",
                           "the message line emptied")
        text = session.text()
        self.assertNotIn("Too large to display", text)
        self.assertNotIn("Save File", text)
        self.assertNotIn("typed while waiting", text)
        self.assertIn("New Question", lines[TITLE_ROW - 1])


class StoppingAndFailures(QuestionTest):
    def message(self, lines):
        return lines[MESSAGE_ROW - 1][screen_column(2) - 1:screen_column(68)].strip()

    def test_escape_stops_a_run_that_a_silent_server_holds(self):
        server = self.server({"animals": ANIMALS})
        silent = SilentServer()
        self.addCleanup(silent.close)
        session = self.started([("Animals", server.port, "animals"), ("Silent", silent.port, "quiet")], help_file=True)
        self.add_sources(session, "Animals", "Silent")
        self.focus_query(session)
        session.type_shown("otter")
        session.keys("Enter")
        # The answered source is counted while the silent one holds the run,
        # and the screen goes on drawing: the clock moves.
        session.wait_until(lambda lines: "1 of 2 sources done" in self.message(lines), "one source answered")
        self.wait_clock_ticks(session)
        self.assertIn("1 of 2 sources done", self.message(session.screen()))
        session.keys("Escape")
        lines = session.wait_until(lambda lines: self.message(lines).startswith("Stopped"), "the run stopped")
        self.assertEqual(self.message(lines), "Stopped: 1 of 2 sources answered; Silent (stopped)")
        self.assertTrue(any("The Eurasian Otter" in line for line in self.results(lines)), self.results(lines))
        self.wait_clock_ticks(session)

    def test_the_summary_names_each_failed_source_and_f9_lists_them(self):
        server = self.server({"animals": ANIMALS})
        session = self.started([("Animals", server.port, "animals"), ("Weather", free_port(), "weather"),
                                ("Books", free_port(), "books")])
        self.add_sources(session, "Animals", "Weather", "Books")
        lines = self.ask(session, "otter")
        lines = session.wait_until(lambda lines: "failed" in self.message(lines), "the failure summary")
        self.assertEqual(self.message(lines),
                         "2 of 3 sources failed: Books (connection refused), Weather (conn...")
        self.focus_query(session)
        session.keys("F9")
        lines = session.wait_for("Sources without an answer")
        text = "\n".join(lines)
        self.assertIn("Weather: connection refused", text)
        self.assertIn("Books: connection refused", text)
        session.keys("Enter")
        session.wait_gone("Sources without an answer")
        # A click on the message line shows the same list.
        session.click_until(screen_column(4), MESSAGE_ROW, lambda lines: "Sources without an answer" in "\n".join(lines),
                            "the list of failed sources")
        session.keys("Enter")
        session.wait_gone("Sources without an answer")

    def test_a_click_stops_a_slow_transfer_at_once_and_nothing_more_is_asked(self):
        if subprocess.run([SERVER, "--fault", "slow:1000", "--help"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("this ferret-server has no slow fault")
        server = self.server({"animals": ANIMALS}, fault="slow:1000")
        session = self.started([("Animals", server.port, "animals")])
        self.add_sources(session, "Animals")
        self.ask(session, "glacier")
        self.focus_result(session, "Glacier Survey")
        session.keys("M-g")
        session.wait_for("Downloading...")
        time.sleep(1.0)  # well into the slow transfer
        asked = len(server.recorded())
        clicked = time.monotonic()
        session.click(2, 2)
        session.wait_gone("Downloading...")
        stopped_after = time.monotonic() - clicked
        # The dialog goes within one look at the input (40 ms) and a screen
        # refresh; the bound leaves room for a loaded machine and tmux's polling.
        self.assertLess(stopped_after, 1.5, "the transfer took %.2f s to stop" % stopped_after)
        time.sleep(1.0)
        self.assertEqual(len(server.recorded()), asked, "a piece was asked for after the click")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: test_question.py <ferret> <ferret-server> [unittest options]")
    FERRET, SERVER = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main(verbosity=2)
