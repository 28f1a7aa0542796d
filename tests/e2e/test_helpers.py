"""Tests of the end-to-end tests' own helpers: the waiting loop (polling.py)
and the server fixture (wais_server.py). They need no terminal.

Usage: python3 test_helpers.py [<ferret-server>] [unittest options]
"""

import os
import stat
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polling import poll  # noqa: E402
from wais_server import WaisServer  # noqa: E402

SERVER = None


class Poll(unittest.TestCase):
    def test_returns_the_first_value_that_is_not_none_even_a_false_one(self):
        answers = iter([None, None, 0, 5])
        self.assertEqual(poll(lambda: next(answers), lambda: "never", timeout=5, interval=0), 0)

    def test_times_out_with_the_message_of_the_state_at_the_end(self):
        calls = []
        started = time.monotonic()
        with self.assertRaises(AssertionError) as raised:
            poll(lambda: calls.append(1), lambda: "gave up after %d calls" % len(calls), timeout=0.2,
                 interval=0.01)
        self.assertGreaterEqual(time.monotonic() - started, 0.2)
        self.assertEqual(str(raised.exception), "gave up after %d calls" % len(calls))
        self.assertGreater(len(calls), 1)

    def test_progress_gives_a_moving_task_more_time_and_a_stuck_one_none(self):
        # The task needs about 0.5 s and moves every 0.05 s: a 0.2 s timeout is enough.
        started = time.monotonic()

        def moving():
            return "done" if time.monotonic() - started > 0.5 else None
        self.assertEqual(poll(moving, lambda: "stuck", timeout=0.2,
                              progress=lambda: int((time.monotonic() - started) / 0.05), interval=0.01), "done")
        with self.assertRaises(AssertionError):
            poll(lambda: None, lambda: "stuck", timeout=0.2, progress=lambda: 1, interval=0.01)


class ServerFixture(unittest.TestCase):
    def fake_server(self, body):
        """A shell script standing in for ferret-server: body runs with the
        server's arguments as "$@"."""
        directory = tempfile.mkdtemp(prefix="ferret-e2e-fake-")
        path = os.path.join(directory, "fake-server")
        with open(path, "w") as script:
            script.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, stat.S_IRWXU)
        self.addCleanup(lambda: (os.remove(path), os.rmdir(directory)))
        return path

    def test_a_server_that_never_says_where_it_listens_fails_within_the_limit(self):
        started = time.monotonic()
        with self.assertRaises(AssertionError) as raised:
            WaisServer(self.fake_server("exec sleep 60"), {}, start_timeout=0.5)
        self.assertLess(time.monotonic() - started, 10)
        self.assertIn("did not start", str(raised.exception))

    def test_a_server_that_ends_at_once_fails_at_once_with_its_errors(self):
        started = time.monotonic()
        with self.assertRaises(AssertionError) as raised:
            WaisServer(self.fake_server("echo 'no such database' >&2; exit 2"), {})
        self.assertLess(time.monotonic() - started, 10)
        self.assertIn("no such database", str(raised.exception))
        self.assertIn("exit status 2", str(raised.exception))

    def test_a_server_that_writes_much_more_than_a_pipe_holds_goes_on(self):
        # 4 MiB before and after the first line: through an unread pipe the
        # script would block at 64 KiB and never reach its last line.
        megabyte = "head -c 1048576 /dev/zero | tr '\\0' x; echo"
        script = "\n".join([megabyte] * 4 + ["echo 'listening on 127.0.0.1:4321'"] + [megabyte] * 4 +
                           ["echo served", "exec sleep 60"])
        server = WaisServer(self.fake_server(script), {"notes": {"a.txt": "text"}})
        self.addCleanup(server.close)
        self.assertEqual(server.port, 4321)
        poll(lambda: True if server.log().endswith("served\n") else None, lambda: "the script did not finish")
        with open(os.path.join(server.directory, "notes", "a.txt")) as document:
            self.assertEqual(document.read(), "text")

    def test_close_removes_the_scratch_directory_and_ends_the_process(self):
        server = WaisServer(self.fake_server("echo 'listening on 127.0.0.1:1'; exec sleep 60"), {})
        server.close()
        self.assertIsNotNone(server.process.poll())
        self.assertFalse(os.path.exists(server.directory))

    def test_the_real_server_starts_and_records_what_it_receives(self):
        if SERVER is None:
            self.skipTest("no ferret-server given")
        server = WaisServer(SERVER, {"notes": {"a.txt": "Fog\nfog at dawn\n"}}, record=True)
        self.addCleanup(server.close)
        self.assertGreater(server.port, 0)
        self.assertIn("listening on", server.log())
        self.assertEqual(server.recorded(), [])


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
