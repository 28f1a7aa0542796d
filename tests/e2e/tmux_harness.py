"""Runs ferret in a detached tmux session and talks to it like a user.

Each FerretSession gets its own tmux server (tmux -L <private socket>), so the
tests never touch the user's tmux, and its own scratch working directory
holding "ferret.cnf", "ferret.typ" and two source directories. ferret runs
inside a small wrapper that writes its exit status to a file; the pane stays
after the program ends so that its last screen can still be read.

Everything waits on screen text with a timeout (polling capture-pane); there
are no fixed sleeps. FINAL CUT handles the keys of one read before its mouse
events, and may lose one of two escape sequences read together, so input that
depends on the input before it goes in only once that input's effect shows:
press(), click_until() and type_shown() send and then wait for a change. Sessions are always torn down: close() in a finally
block, and an atexit hook for any session a failing test left behind.
"""

import atexit
import os
import re
import shlex
import shutil
import subprocess
import tempfile

from polling import DEFAULT_TIMEOUT, POLL_INTERVAL, poll  # noqa: F401 (the tests import them from here)

_open_sessions = set()


def _close_all():
    for session in list(_open_sessions):
        session.close()


atexit.register(_close_all)

SOURCE_FILE = """Headline: {name}
(: source
\t:ip-name "{server}"
\t:tcp-port {port}
\t:database-name "{database}"
)
"""


class FerretSession:
    """One run of ferret in a private tmux server."""

    _counter = 0

    def __init__(self, binary, width=80, height=25, type_table="TEXT 1\nGIF 0\n",
                 help_file=None, env=None, sources=1):
        FerretSession._counter += 1
        self.binary = os.path.abspath(binary)
        self.width = width
        self.height = height
        self.socket = "ferret-e2e-%d-%d" % (os.getpid(), FerretSession._counter)
        self.directory = tempfile.mkdtemp(prefix="ferret-e2e-")
        self.status_file = os.path.join(self.directory, ".exit-status")
        self.common_sources = os.path.join(self.directory, "common-sources")
        self.local_sources = os.path.join(self.directory, "local-sources")
        self._started = False
        _open_sessions.add(self)
        os.mkdir(self.common_sources)
        os.mkdir(self.local_sources)
        self.write("ferret.cnf",
                   "# scratch configuration\n"
                   "commonsourcedir %s/\n"
                   "localsourcedir %s/\n" % (self.common_sources, self.local_sources))
        if type_table is not None:
            self.write("ferret.typ", type_table)
        if help_file is not None:
            self.write("WAISHELP.HLP", help_file)
        for index in range(sources):
            self.write(os.path.join(self.common_sources, "source%03d.src" % index),
                       SOURCE_FILE.format(name="Source %03d" % index, server="127.0.0.1",
                                          port=210, database="db%03d" % index))
        self.env = dict(env or {})

    # --- files of the scratch directory ---

    def path(self, name):
        return os.path.join(self.directory, name)

    def write(self, name, text, mode="w"):
        with open(self.path(name), mode) as output:
            output.write(text)

    def exists(self, name):
        return os.path.exists(self.path(name))

    def wait_file(self, name, expected, timeout=DEFAULT_TIMEOUT):
        """Waits until the file name holds exactly the bytes expected (a save
        is written once its dialog has gone, not before)."""
        seen = {"content": None}

        def written():
            try:
                with open(self.path(name), "rb") as source:
                    seen["content"] = source.read()
            except FileNotFoundError:
                return None
            return True if seen["content"] == expected else None
        poll(written, lambda: "%s holds %r, not %r" % (name, seen["content"], expected), timeout)

    # --- the tmux server ---

    def tmux(self, *arguments, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", self._config()] + list(arguments),
                              check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True)

    def _config(self):
        config = os.path.join(self.directory, ".tmux.conf")
        if not os.path.exists(config):
            with open(config, "w") as output:
                output.write("set -g remain-on-exit on\n"
                             "set -g default-terminal tmux-256color\n"
                             "set -g history-limit 0\n"
                             "set -g status off\n")
        return config

    def start(self, trap_hangup=False):
        """Starts ferret. With trap_hangup the shell around it traps SIGHUP, as a
        script like the demo's does, so a closed terminal sends ferret no signal."""
        variables = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": self.directory}
        variables.update(self.env)
        exports = " ".join("%s=%s" % (key, shlex.quote(value)) for key, value in variables.items()
                           if value is not None)
        unsets = " ".join("-u %s" % key for key, value in variables.items() if value is None)
        command = "%scd %s && env %s %s %s extra-argument --no-mouse --bogus; echo $? > %s" % (
            "trap 'echo hangup' HUP; " if trap_hangup else "", shlex.quote(self.directory), unsets, exports, shlex.quote(self.binary),
            shlex.quote(self.status_file))
        # The status bar is off, so the pane is the whole window.
        self.tmux("new-session", "-d", "-s", "ferret", "-x", str(self.width), "-y", str(self.height),
                  "sh -c %s" % shlex.quote(command))
        self._started = True
        return self

    def close(self):
        if self._started:
            self.tmux("kill-server", check=False)
            self._started = False
        shutil.rmtree(self.directory, ignore_errors=True)
        _open_sessions.discard(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    # --- the screen ---

    def screen(self):
        """The pane's lines, exactly as many as the pane is high."""
        result = self.tmux("capture-pane", "-p", "-t", "ferret", check=False)
        lines = result.stdout.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        lines += [""] * (self.height - len(lines))
        return lines

    def text(self):
        return "\n".join(self.screen())

    def styled_line(self, row):
        """Line row (0-based) with its colours and attributes as escape sequences."""
        result = self.tmux("capture-pane", "-p", "-e", "-t", "ferret", "-S", str(row), "-E", str(row), check=False)
        return result.stdout.rstrip("\n")

    def wait_styled_change(self, row, before, timeout=DEFAULT_TIMEOUT):
        """Waits until line row looks different from before (a styled_line), as when a
        key only changes highlighting."""
        def changed():
            now = self.styled_line(row)
            return now if now != before else None
        return poll(changed, lambda: "timed out waiting for line %d to change from %r" % (row, before), timeout)

    def cursor(self):
        """(column, row, visible) of the terminal cursor, 1-based."""
        result = self.tmux("display-message", "-p", "-t", "ferret", "#{cursor_x} #{cursor_y} #{cursor_flag}",
                           check=False)
        x, y, flag = (result.stdout.split() + ["0", "0", "0"])[:3]
        return int(x) + 1, int(y) + 1, flag == "1"

    def wait_cursor_row(self, row, timeout=DEFAULT_TIMEOUT):
        """Waits until the visible cursor is on row (1-based): a line edit has the focus."""
        def on_row():
            column, cursor_row, visible = self.cursor()
            return column if visible and cursor_row == row else None
        return poll(on_row, lambda: "timed out waiting for the cursor on row %d (at %d,%d, visible %s)"
                    % ((row,) + self.cursor()), timeout)

    def wait_cursor(self, column, row, timeout=DEFAULT_TIMEOUT):
        """Waits until the visible cursor is at (column, row), 1-based."""
        poll(lambda: True if self.cursor() == (column, row, True) else None,
             lambda: "timed out waiting for the cursor at %d,%d (at %d,%d, visible %s)"
             % ((column, row) + self.cursor()), timeout)

    def state(self):
        """What input can change: the styled rows between the menu bar and the
        status line (the clock and the memory figure there change by
        themselves) and the cursor."""
        result = self.tmux("capture-pane", "-p", "-e", "-t", "ferret", "-S", "1", "-E", str(self.height - 2),
                           check=False)
        return result.stdout, self.cursor()

    def after_change(self, send, until=None, what="the screen to change", timeout=DEFAULT_TIMEOUT):
        """Calls send() and waits until the screen or the cursor differs from
        before and, if given, until(lines) holds; returns the lines."""
        before = self.state()
        send()
        seen = {"changed": False, "lines": []}

        def effect():
            seen["changed"] = self.state() != before
            seen["lines"] = lines = self.screen()
            return lines if seen["changed"] and (until is None or until(lines)) else None
        return poll(effect, lambda: "timed out waiting for %s%s; screen:\n%s"
                    % (what, "" if seen["changed"] else " (nothing changed)", "\n".join(seen["lines"])), timeout)

    def press(self, name, until=None, what=None, timeout=DEFAULT_TIMEOUT):
        """One key (a tmux key name) that changes what the screen shows; returns once it has."""
        return self.after_change(lambda: self.keys(name), until, what or "the effect of %s" % name, timeout)

    def click_until(self, column, row, until=None, what=None, button="left", timeout=DEFAULT_TIMEOUT):
        """A click that changes what the screen shows; returns once it has."""
        return self.after_change(lambda: self.click(column, row, button), until,
                                 what or "the effect of a click at %d,%d" % (column, row), timeout)

    def type_shown(self, text, chunk=8, timeout=DEFAULT_TIMEOUT):
        """Types text a few characters at a time, each piece once the one before shows."""
        for start in range(0, len(text), chunk):
            piece = text[start:start + chunk]
            self.after_change(lambda: self.type(piece), what="%r to show" % piece, timeout=timeout)

    def wait_progress(self, predicate, what, measure, timeout=DEFAULT_TIMEOUT):
        """Waits until predicate(lines) holds for as long as measure(lines)
        keeps changing: fails once it has stood still for timeout seconds."""
        seen = {"lines": []}

        def done():
            seen["lines"] = lines = self.screen()
            return lines if predicate(lines) else None
        return poll(done, lambda: "timed out waiting for %s (stuck at %r); screen:\n%s"
                    % (what, measure(seen["lines"]), "\n".join(seen["lines"])), timeout,
                    progress=lambda: measure(seen["lines"]))

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """Polls the screen until predicate(lines) holds; fails with the screen."""
        seen = {"lines": []}

        def done():
            seen["lines"] = lines = self.screen()
            return lines if predicate(lines) else None
        return poll(done, lambda: "timed out waiting for %s; screen:\n%s" % (what, "\n".join(seen["lines"])),
                    timeout)

    def wait_for(self, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_until(lambda lines: text in "\n".join(lines), repr(text), timeout)

    def wait_gone(self, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_until(lambda lines: text not in "\n".join(lines), "%r to go" % text, timeout)

    def wait_match(self, pattern, timeout=DEFAULT_TIMEOUT):
        regex = re.compile(pattern)
        lines = self.wait_until(lambda lines: regex.search("\n".join(lines)) is not None,
                                "/%s/" % pattern, timeout)
        return regex.search("\n".join(lines))

    # --- input ---

    def keys(self, *names):
        """tmux key names: "Enter", "Escape", "F1", "M-x", "Tab", ..."""
        self.tmux("send-keys", "-t", "ferret", *names)

    def type(self, text):
        self.tmux("send-keys", "-t", "ferret", "-l", text)

    def click(self, column, row, button="left"):
        """A press and release at 1-based (column, row), as xterm's SGR mouse reports."""
        code = {"left": 0, "middle": 1, "right": 2}[button]
        self.type("\x1b[<%d;%d;%dM\x1b[<%d;%d;%dm" % (code, column, row, code, column, row))

    def double_click(self, column, row):
        """Two left clicks at 1-based (column, row) sent at once: a double-click."""
        click = "\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (column, row, column, row)
        self.type(click + click)

    # --- the program's end ---

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The exit status of ferret once it has ended."""
        def status():
            try:
                with open(self.status_file) as status_file:
                    text = status_file.read().strip()
            except FileNotFoundError:
                return None
            return int(text) if text else None
        return poll(status, lambda: "ferret did not end; screen:\n%s" % self.text(), timeout)

    def running(self):
        return not os.path.exists(self.status_file)
