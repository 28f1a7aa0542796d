"""End-to-end tests of the source dialogs and the question files: creating a
source (its file, the Available lists, a search of it with ferret-query), the
field checks of the source dialog, and saving and reopening a question with
its results and sources.

Usage: python3 test_sources_and_questions.py <ferret> <ferret-server> <ferret-query> [unittest options]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import DEFAULT_TIMEOUT, SOURCE_FILE, FerretSession  # noqa: E402

FERRET = None
SERVER = None
QUERY = None

# The source dialog on an 80x25 screen: rows (1-based) of its input lines.
NAME_ROW, SERVER_ROW, PORT_ROW, DATABASE_ROW = 9, 11, 13, 15
PORT_MESSAGE = "Port must be a number from 1 to 65535"


class WaisServer:
    """A ferret-server on a free local port serving one directory per database."""

    def __init__(self, databases):
        self.directory = tempfile.mkdtemp(prefix="ferret-e2e-server-")
        arguments = [SERVER, "--listen", "127.0.0.1:0"]
        for name, documents in databases.items():
            folder = os.path.join(self.directory, name)
            os.mkdir(folder)
            for file_name, text in documents.items():
                with open(os.path.join(folder, file_name), "w") as output:
                    output.write(text)
            arguments += ["--database", "%s=%s" % (name, folder)]
        self.log = open(os.path.join(self.directory, "server.log"), "w+")
        self.process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"listening on .*:(\d+)$", line.strip())
        if match is None:
            self.close()
            raise AssertionError("ferret-server did not start: %r" % line)
        self.port = int(match.group(1))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=DEFAULT_TIMEOUT)
        self.process.stdout.close()
        self.log.close()
        shutil.rmtree(self.directory, ignore_errors=True)


class SourcesTest(unittest.TestCase):
    def session(self, **options):
        session = FerretSession(FERRET, **options)
        self.addCleanup(session.close)
        return session

    def server(self, databases):
        server = WaisServer(databases)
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
            session.wait_cursor_row(row)
            session.type(text)
            session.wait_for(text)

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
        session = self.started(sources=0)
        self.open_source_dialog(session)
        self.fill_source_dialog(session, "Harbour Weather", "127.0.0.1", str(server.port), "weather")
        self.save_source_as(session, "harbour")  # ".src" is added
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
        session.type("mine.src")
        session.wait_for("mine.src ")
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
        self.assertTrue(os.path.isfile(os.path.join(local, "fresh.src")))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: test_sources_and_questions.py <ferret> <ferret-server> <ferret-query> [unittest options]")
    FERRET, SERVER, QUERY = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
