#!/usr/bin/env python3
"""Escape sequences split by a slow link, and how soon a lone Esc acts.

Runs ferret on a pseudo-terminal of its own (80x25, TERM=xterm-256color), so
that the test decides when each byte arrives, and reports:

  split F3     ESC, a pause, then "OR" (F3 in its SS3 form): for each pause,
               whether the two pieces were read as F3 (the "Open file"
               dialog opens) or as Esc followed by typed letters;
  split mouse  ESC, a pause, then "[<0;8;12M" and its release (a click in
               the Query line): joined, or typed as text into the line;
  lone Esc     Alt-F opens the File menu, then a lone Esc: the time from the
               Esc until the screen changes (the menu closes), median of 10.

Usage: python3 bench/key_split_bench.py <ferret binary>
"""

import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import sys
import tempfile
import termios
import time

PAUSES_MS = (0, 10, 20, 30, 40, 50, 80, 100, 120, 130, 140, 150, 160, 180, 250)


class Terminal:
    def __init__(self, binary, directory):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(directory)
            env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": directory,
                   "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
            os.execve(binary, [binary], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""

    def read(self, seconds):
        """Reads what arrives within seconds; returns it."""
        got = b""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            got += chunk
            self._answer(chunk)
        self.output += got
        return got

    def _answer(self, chunk):
        # The toolkit asks for the cursor position at start-up; answer so it
        # need not wait.
        if b"\x1b[6n" in chunk:
            os.write(self.fd, b"\x1b[1;1R")

    def wait_for(self, text, timeout=30):
        """Reads until text has arrived; returns the time it did."""
        got = b""
        deadline = time.monotonic() + timeout
        while text not in got:
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.fd], [], [], max(left, 0))
            if not ready:
                raise RuntimeError("timed out waiting for %r" % text)
            chunk = os.read(self.fd, 65536)
            self._answer(chunk)
            got += chunk
        self.output += got
        return time.monotonic()

    def send_split(self, first, pause, rest):
        os.write(self.fd, first)
        time.sleep(pause)
        os.write(self.fd, rest)

    def close(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)


def split_f3(terminal, pause):
    terminal.read(0.3)
    terminal.send_split(b"\x1b", pause, b"OR")
    got = terminal.read(1.0)
    joined = b"Open file" in got
    if joined:
        os.write(terminal.fd, b"\x1b")
    else:
        os.write(terminal.fd, b"\x7f\x7f")  # the letters went into the Query line
    terminal.read(0.6)
    return joined


def split_mouse(terminal, pause):
    terminal.read(0.3)
    terminal.send_split(b"\x1b", pause, b"[<0;8;12M\x1b[<0;8;12m")
    got = terminal.read(1.0)
    typed = b"0;8;12M" in got or b"12M" in got
    if typed:
        os.write(terminal.fd, b"\x01\x0b")  # Ctrl-A, Ctrl-K would be nicer; erase what was typed
        os.write(terminal.fd, b"\x7f" * 24)
    terminal.read(0.6)
    return not typed


def lone_escape(terminal, times=10):
    """Seconds from a lone Esc until the File menu is gone: the label under
    it ("Available") is drawn again."""
    values = []
    for _ in range(times):
        terminal.read(0.3)
        os.write(terminal.fd, b"\x1bf")  # Alt-F: the File menu
        terminal.wait_for(b"OS shell")
        terminal.read(0.3)
        start = time.monotonic()
        os.write(terminal.fd, b"\x1b")
        values.append(terminal.wait_for(b"vailable") - start)
    return values


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    directory = tempfile.mkdtemp(prefix="ferret-split-bench-")
    with open(os.path.join(directory, "ferret.typ"), "w") as output:
        output.write("TEXT 1\n")
    with open(os.path.join(directory, "ferret.cnf"), "w") as output:
        output.write("commonsourcedir %s/none/\nlocalsourcedir %s/none/\n" % (directory, directory))
    terminal = Terminal(binary, directory)
    try:
        terminal.wait_for(b"Copy'n'Save")
        terminal.read(1.5)  # the first question window opens
        print("pause     F3 joined   mouse report joined")
        for pause in PAUSES_MS:
            f3 = split_f3(terminal, pause / 1000)
            mouse = split_mouse(terminal, pause / 1000)
            print("%4d ms   %-9s   %s" % (pause, "yes" if f3 else "no", "yes" if mouse else "no"))
        values = lone_escape(terminal)
        print("lone Esc until the menu closes: median %.1f ms, min %.1f ms, max %.1f ms"
              % (statistics.median(values) * 1000, min(values) * 1000, max(values) * 1000))
    finally:
        terminal.close()
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
