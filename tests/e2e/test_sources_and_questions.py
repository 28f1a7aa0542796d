"""End-to-end tests of the source dialogs and the question files: creating a
source (its file, the Available lists, a search of it with ferret-query), the
field checks of the source dialog, and saving and reopening a question with
its results and sources.

Usage: python3 test_sources_and_questions.py <ferret> <ferret-server> <ferret-query> [unittest options]
"""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import DEFAULT_TIMEOUT, SOURCE_FILE, FerretSession  # noqa: E402
from wais_server import WaisServer  # noqa: E402

FERRET = None
SERVER = None
QUERY = None

# The source dialog on an 80x25 screen: rows (1-based) of its input lines.
NAME_ROW, SERVER_ROW, PORT_ROW, DATABASE_ROW = 9, 11, 13, 15
PORT_MESSAGE = "Port must be a number from 1 to 65535"

# A question window's lists on an 80x25 screen, as 0-based screen columns and
# rows, for a window whose left edge is at column left: (first column, width,
# first row, rows).
def available_list(left):
    return left + 2, 21, 5, 5


def sources_list(left):
    return left + 35, 21, 5, 5


def results_list(left):
    return left + 2, 66, 13, 5


NEW_WINDOW_LEFT, OPENED_WINDOW_LEFT = 4, 3
QUERY_ROW = 12  # 1-based screen row of the Query line


def list_lines(session, area):
    """The non-blank lines shown in a list area, top to bottom."""
    column, width, row, rows = area
    lines = session.screen()[row:row + rows]
    return [text for text in (line.ljust(column + width)[column:column + width].strip() for line in lines) if text]


class SourcesTest(unittest.TestCase):
    def session(self, **options):
        session = FerretSession(FERRET, **options)
        self.addCleanup(session.close)
        return session

    def server(self, databases):
        server = WaisServer(SERVER, databases)
        self.addCleanup(server.close)
        return server

    def started(self, **options):
        session = self.session(**options).start()
        session.wait_for("Copy'n'Save")
        return session

    def open_source_dialog(self, session):
        session.keys("M-o")
        session.wait_for("Create new source")
        session.keys("c")
        session.wait_for("Create Source")
        session.wait_cursor_row(NAME_ROW)

    def fill_source_dialog(self, session, name, server, port, database):
        """Types the four fields, Source Name first; Tab goes on to Server.
        The focus stays in Database."""
        fields = ((name, NAME_ROW), (server, SERVER_ROW), (port, PORT_ROW), (database, DATABASE_ROW))
        for index, (text, row) in enumerate(fields):
            if index > 0:
                session.keys("Tab")
            start = session.wait_cursor_row(row)
            session.type(text)
            # The cursor has moved behind the text (blanks show nothing else).
            session.wait_until(lambda _: session.cursor()[:2] == (start + len(text), row), repr(text))

    def replace_proposal(self, session, proposal, name):
        """Types name over the proposed text of a file dialog's name field and
        waits until it has replaced it there (the list may show name already)."""
        session.type(name)
        session.wait_gone(proposal)
        session.wait_for(name)

    def save_source_as(self, session, name):
        """Enter in the source dialog saves; then name in the "Save SourceFile" dialog."""
        session.keys("Enter")
        session.wait_for("Save SourceFile")
        session.type(name)
        session.wait_for(name)
        session.keys("Enter")
        session.wait_gone("Save SourceFile")


class SourceDialog(SourcesTest):
    def test_bad_fields_are_refused_and_the_dialog_keeps_what_was_typed(self):
        session = self.started()
        cases = [
            # (port, database, message, row the focus goes back to)
            ("70000", "weather-db", PORT_MESSAGE, PORT_ROW),
            ("0", "weather-db", PORT_MESSAGE, PORT_ROW),
            ("210", " ", "Database must not be empty", DATABASE_ROW),
        ]
        for port, database, message, row in cases:
            with self.subTest(port=port, database=database):
                self.open_source_dialog(session)
                self.fill_source_dialog(session, "Weather", "127.0.0.1", port, database)
                session.keys("Enter")
                session.wait_for(message)
                session.keys("Enter")
                session.wait_gone(message)
                screen = session.text()
                self.assertIn("Create Source", screen)
                for text in ("Weather", "127.0.0.1", port):
                    self.assertIn(text, screen)
                session.wait_cursor_row(row)
                session.keys("Escape")
                session.wait_gone("Create Source")
        self.assertEqual(os.listdir(session.local_sources), [])

    def test_created_source_is_written_and_can_be_searched(self):
        server = self.server({"weather": {"fog.txt": "Fog over the harbour\nthick fog all morning\n"}})
        session = self.started(sources=1)
        session.wait_for("New Question")
        available = available_list(NEW_WINDOW_LEFT)
        self.assertEqual(list_lines(session, available), ["Source 000"])
        self.open_source_dialog(session)
        self.fill_source_dialog(session, "Harbour Weather", "127.0.0.1", str(server.port), "weather")
        self.save_source_as(session, "harbour")  # ".src" is added
        # The window that was open before lists the new source at once.
        session.wait_until(lambda _: list_lines(session, available) == ["Harbour Weather", "Source 000"],
                           "the new source in the Available list")
        path = os.path.join(session.local_sources, "harbour.src")
        # The file is written once the dialog has gone from the screen.
        session.wait_until(lambda lines: os.path.exists(path), path)
        with open(path) as written:
            self.assertEqual(written.read(),
                             'Headline: Harbour Weather\n(: source\n\t:ip-name "127.0.0.1"\n'
                             '\t:tcp-port %d\n\t:database-name "weather"\n)\n' % server.port)
        result = subprocess.run([QUERY, path, "--", "fog"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=DEFAULT_TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stderr)
        fields = result.stdout.rstrip("\n").split("\t")
        self.assertEqual(len(fields), 4, result.stdout)
        self.assertTrue(fields[0].endswith(" Fog over the harbour"), fields[0])
        self.assertEqual(fields[1:], ["TEXT", "43", "Harbour Weather"])

    def test_edit_a_source_lists_the_local_directory_and_opens_the_file(self):
        session = self.session(sources=1)  # one common source, which is not listed
        session.write(os.path.join(session.local_sources, "mine.src"),
                      SOURCE_FILE.format(name="Mine", server="10.0.0.1", port=210, database="mine-db"))
        session.write(os.path.join(session.local_sources, "notes.txt"), "not a source\n")
        session.start()
        session.wait_for("Copy'n'Save")
        session.keys("M-o")
        session.wait_for("Edit a source")
        session.keys("e")
        session.wait_for("Enter Local Source Datafile Name")
        screen = session.text()
        self.assertIn("mine.src", screen)
        self.assertNotIn("notes.txt", screen)
        self.assertNotIn("source000.src", screen)
        self.replace_proposal(session, "*.src", "mine.src")
        session.keys("Enter")
        session.wait_for(os.path.join(session.local_sources, "mine.src"))  # the editor window's title
        session.wait_for('Headline: Mine')
        session.wait_for(':database-name "mine-db"')

    def test_missing_local_source_directory_is_made_on_first_save(self):
        session = self.session(sources=0)
        shutil.rmtree(session.local_sources)
        local = os.path.join(session.directory, "home", ".ferret", "sources")
        session.write("ferret.cnf", "commonsourcedir %s/\nlocalsourcedir %s/\n" % (session.common_sources, local))
        session.start()
        session.wait_for("Copy'n'Save")
        self.open_source_dialog(session)
        self.fill_source_dialog(session, "Fresh", "host.example", "210", "fresh-db")
        self.save_source_as(session, "fresh.src")
        path = os.path.join(local, "fresh.src")
        session.wait_until(lambda lines: os.path.isfile(path), path)


ANIMALS = {"otter.txt": "Otters play in the fog\nThe otter swims.\n",
           "heron.txt": "Herons wait\nfog fog fog on the lake\n"}
WEATHER = {"fog.txt": "Fog over the harbour\nthick fog all morning\n",
           "rain.txt": "Rain all day\nno fog at all, only rain and more rain here\n"}


class QuestionFiles(SourcesTest):
    def source_files(self, session, server):
        """Two sources of server in the common directory: name -> (path, database)."""
        sources = {}
        for name, database in (("Beasts", "animals"), ("Skies", "weather")):
            path = os.path.join(session.common_sources, database + ".src")
            session.write(path, SOURCE_FILE.format(name=name, server="127.0.0.1", port=server.port,
                                                   database=database))
            sources[name] = (path, database)
        return sources

    def expected_entries(self, server, sources, words):
        """What a run finds, in arrival order (sources by name, each source's
        documents as the server orders them), as ferret-query reports them."""
        entries = []
        for name in sorted(sources):
            path, database = sources[name]
            result = subprocess.run([QUERY, path, "--", words], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True, timeout=DEFAULT_TIMEOUT)
            self.assertEqual(result.returncode, 0, result.stderr)
            found = []
            for line in result.stdout.splitlines():
                headline, kind, size, _ = line.split("\t")
                found.append((headline, kind, int(size)))
            scores = [int(headline[:5]) for headline, _, _ in found]
            self.assertEqual(len(set(scores)), len(scores), "scores must differ to fix the order: %r" % found)
            for headline, kind, size in found:
                document = next(file_name for file_name in (ANIMALS if database == "animals" else WEATHER)
                                if headline.endswith(self.first_line(database, file_name)))
                entries.append({"server": "127.0.0.1", "port": str(server.port), "database": database,
                                "type": kind, "headline": headline, "id": document.encode(), "size": size})
        return entries

    @staticmethod
    def first_line(database, file_name):
        return (ANIMALS if database == "animals" else WEATHER)[file_name].split("\n")[0]

    @staticmethod
    def question_file(words, entries, source_names):
        """The bytes of a question file holding entries and source_names."""
        text = "%s\r\n40\r\n%d " % (words, len(entries))
        for entry in entries:
            text += "%(server)s %(port)s %(database)s %(type)s\r\n%(headline)s\r\n" % entry
            text += "%d %s %d\r\n" % (len(entry["id"]), "".join("%x " % byte for byte in entry["id"]), entry["size"])
        for name in sorted(source_names):
            text += name + "\r\n"
        return text.encode()

    def add_source(self, session, name):
        """Double-clicks name in the Available list."""
        column, width, row, rows = available_list(NEW_WINDOW_LEFT)
        lines = session.screen()
        found = next(index for index in range(row, row + rows) if lines[index][column:column + width].strip() == name)
        session.double_click(column + 1, found + 1)  # adds the source
        session.wait_until(lambda _: name in list_lines(session, sources_list(NEW_WINDOW_LEFT)),
                           "%s in the Sources list" % name)

    def test_saved_question_has_the_file_format_and_reopens_the_same(self):
        server = self.server({"animals": ANIMALS, "weather": WEATHER})
        session = self.session(sources=0)
        sources = self.source_files(session, server)
        session.start()
        session.wait_for("New Question")
        session.wait_cursor_row(QUERY_ROW)  # the focus starts in the Query line
        session.type("fog")
        session.wait_for("fog")
        for name in ("Skies", "Beasts"):
            self.add_source(session, name)
        session.keys("Enter")  # in the Available list: Run is the default button
        entries = self.expected_entries(server, sources, "fog")
        session.wait_for("%d Documents" % len(entries))
        shown = list_lines(session, results_list(NEW_WINDOW_LEFT))

        session.keys("M-v")
        session.wait_for("Save Question")
        self.replace_proposal(session, "*.qst", "saved")  # ".qst" is added
        session.keys("Enter")
        session.wait_gone("Save Question")
        saved = session.path("saved.qst")
        session.wait_until(lambda lines: os.path.exists(saved), saved)  # written whole, then renamed
        with open(saved, "rb") as written:
            self.assertEqual(written.read(), self.question_file("fog", entries, sources))
        self.assertIn("New Question", session.text())  # the window keeps its title

        session.keys("F8")
        session.wait_for("Open Question")
        self.replace_proposal(session, "*.qst", "saved.qst")
        session.keys("Enter")
        session.wait_for(saved)
        session.wait_for("%d Documents" % len(entries))
        self.assertEqual(list_lines(session, results_list(OPENED_WINDOW_LEFT)), shown)
        # By score; among equal scores the entry that came later stands higher.
        by_score = sorted(enumerate(entries), key=lambda item: (-int(item[1]["headline"][:5]), -item[0]))
        self.assertEqual(shown, [entry["headline"].strip() for _, entry in by_score])
        self.assertEqual(list_lines(session, sources_list(OPENED_WINDOW_LEFT)), sorted(sources))

    def test_query_bytes_survive_the_screen_and_the_input_is_limited_by_bytes(self):
        session = self.started(sources=0)
        session.wait_for("New Question")
        # Code page 437 with a tab: shown as "M\u00fcller x", saved back as it was.
        session.write("cp437.qst", b"M\x81ller\tx\r\n40\r\n0 ", mode="wb")
        session.keys("F8")
        session.wait_for("Open Question")
        self.replace_proposal(session, "*.qst", "cp437.qst")
        session.keys("Enter")
        session.wait_for(session.path("cp437.qst"))
        session.wait_for("M\u00fcller x")
        # Typed at the end of the line: two-byte characters until 127 bytes are full.
        session.keys("End")
        session.type("\u00e9" * 70)
        session.keys("M-v")
        session.wait_for("Save Question")
        self.replace_proposal(session, "*.qst", "again")
        session.keys("Enter")
        session.wait_gone("Save Question")
        saved = session.path("again.qst")
        session.wait_until(lambda lines: os.path.exists(saved), saved)
        with open(saved, "rb") as written:
            first = written.read().split(b"\r\n")[0]
        self.assertEqual(first, b"M\x81ller\tx" + "\u00e9".encode() * 59)

    def test_a_question_file_that_cannot_be_read_still_opens_a_window(self):
        session = self.started(sources=0)
        session.wait_for("New Question")
        session.write("short.qst", "only the words\n")  # ends before its Max Docs line
        cases = [("missing.qst", "Error opening file '%s'" % session.path("missing.qst"), ""),
                 ("short.qst", None, "only the words")]
        for name, message, query in cases:
            with self.subTest(name=name):
                session.keys("F8")
                session.wait_for("Open Question")
                self.replace_proposal(session, "*.qst", name)
                session.keys("Enter")
                if message is not None:
                    session.wait_for(message)
                    session.keys("Enter")
                    session.wait_gone(message)
                session.wait_for(session.path(name))  # the new window's title
                self.assertIn("0 Documents", session.text())
                if query:
                    session.wait_for(query)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: test_sources_and_questions.py <ferret> <ferret-server> <ferret-query> [unittest options]")
    FERRET, SERVER, QUERY = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
