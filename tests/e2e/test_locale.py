"""End-to-end test of the screen in a POSIX locale: with LANG=C on an xterm,
every byte that reaches the terminal is ASCII (line drawing goes through the
terminal's own line-drawing set), also for texts that are not ASCII.

The program runs on a pseudo-terminal of this test rather than in tmux, so
that the test sees the very bytes the program writes.

Usage: python3 test_locale.py <path of the ferret binary> [unittest options]
"""

import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import DEFAULT_TIMEOUT, POLL_INTERVAL, FerretSession, poll  # noqa: E402

FERRET = None

# Control sequences, character set switches and other escapes, to read the text between them.
ESCAPES = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>78]|[\x00-\x09\x0b-\x1f]")

ESC = b"\x1b"
ALT_F = b"\x1bf"
ALT_X = b"\x1bx"


class Terminal:
    """ferret on a pseudo-terminal of 80x25; keeps every byte it writes."""

    def __init__(self, directory, environment):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.master = master
        self.output = b""
        self.process = subprocess.Popen([FERRET], cwd=directory, env=environment, stdin=slave, stdout=slave,
                                        stderr=slave, start_new_session=True)
        os.close(slave)

    def read_until(self, text, start=0):
        """Reads until text shows (escape sequences left out) in what came after
        offset start; returns the offset of the output read so far."""
        def shown():
            if text in ESCAPES.sub(b"", self.output[start:]):
                return len(self.output)
            if not self._read(POLL_INTERVAL):
                raise AssertionError("ferret ended before %r appeared" % text)
            return None
        return poll(shown, lambda: "timed out waiting for %r; text since: %r"
                    % (text, ESCAPES.sub(b"", self.output[start:])[-1500:]), interval=0)

    def _read(self, timeout):
        """Adds what the program writes within timeout seconds; False once it has ended."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.output += os.read(self.master, 65536)
            except OSError:  # the program has ended
                return False
        return True

    def send(self, keys):
        os.write(self.master, keys)

    def wait_exit(self):
        poll(lambda: True if self.process.poll() is not None or not self._read(0.1) else None,
             lambda: "ferret did not end", interval=0)
        return self.process.wait(timeout=DEFAULT_TIMEOUT)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)


class PosixLocale(unittest.TestCase):
    def test_no_byte_above_ascii_reaches_an_xterm_under_lang_c(self):
        files = FerretSession(FERRET)
        self.addCleanup(files.close)
        # A source whose name is not ASCII, listed in the question window.
        files.write(os.path.join(files.common_sources, "cafe.src"),
                    "Headline: Caf\u00e9 \u2261 na\u00efve\n(: source\n\t:ip-name \"127.0.0.1\"\n"
                    "\t:tcp-port 210\n\t:database-name \"cafe\"\n)\n", mode="w")
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": files.directory,
                       "TERM": "xterm-256color", "LANG": "C"}
        terminal = Terminal(files.directory, environment)
        self.addCleanup(terminal.close)

        terminal.read_until(b"Copy'n'Save")
        # The source's name, in ASCII; searched from the start, as one read may
        # bring it together with the status line.
        at = terminal.read_until(b"Cafe = naive")
        terminal.send(ALT_F)
        at = terminal.read_until(b"DOS shell", at)
        # A key sent right behind Esc would make an Alt key of it: wait for the
        # redraw of what the menu covered (the scratch source's name, which no
        # menu has).
        terminal.send(ESC)
        at = terminal.read_until(b"Source 000", at)
        terminal.send(ALT_X)
        terminal.read_until(b"really", at)
        terminal.send(b"\r")
        self.assertEqual(terminal.wait_exit(), 0)

        high = sorted({byte for byte in terminal.output if byte >= 0x80})
        self.assertEqual(high, [], "bytes above ASCII: %s" % " ".join("%02X" % byte for byte in high))
        self.assertIn(b"\x1b(0", terminal.output)  # frames in the terminal's line-drawing set


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_locale.py <ferret binary> [unittest options]")
    FERRET = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
