"""A ferret-server for the end-to-end tests.

The server listens on a free local port and serves one scratch directory per
database. Its standard output (the "listening on" line and one line per
request) and its standard error go to files, never to pipes: a pipe that no
one reads fills up and stops the server in the middle of a test. The port is
read from the output file with a time limit, so a server that does not start
fails the test instead of hanging it.
"""

import os
import re
import shutil
import subprocess
import tempfile

from polling import DEFAULT_TIMEOUT, poll

LISTENING = re.compile(r"^listening on .*:(\d+)$", re.M)


class WaisServer:
    """One ferret-server process with its databases, request record and index
    in a scratch directory that close() removes."""

    def __init__(self, binary, databases, fault=None, record=False, start_timeout=DEFAULT_TIMEOUT):
        """databases maps a database name to {file name: text or bytes}. With
        record, every message the server receives is kept (see recorded());
        fault is passed on as --fault."""
        self.directory = tempfile.mkdtemp(prefix="ferret-e2e-server-")
        self.record = os.path.join(self.directory, "record") if record else None
        self.log_path = os.path.join(self.directory, "server.log")
        self.error_path = os.path.join(self.directory, "server.err")
        # A private index directory: tests never write into the user's cache.
        arguments = [binary, "--listen", "127.0.0.1:0", "--index-dir", os.path.join(self.directory, "index")]
        if self.record is not None:
            arguments += ["--record", self.record]
        if fault is not None:
            arguments += ["--fault", fault]
        for name, documents in databases.items():
            folder = os.path.join(self.directory, name)
            os.mkdir(folder)
            for file_name, content in documents.items():
                with open(os.path.join(folder, file_name), "wb") as output:
                    output.write(content if isinstance(content, bytes) else content.encode())
            arguments += ["--database", "%s=%s" % (name, folder)]
        with open(self.log_path, "wb") as log, open(self.error_path, "wb") as errors:
            self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=log, stderr=errors)
        try:
            self.port = poll(self._port, self._start_failure, start_timeout)
        except AssertionError:
            self.close()
            raise

    def _port(self):
        match = LISTENING.search(self.log())
        if match:
            return int(match.group(1))
        if self.process.poll() is not None:
            raise AssertionError(self._start_failure())
        return None

    def _start_failure(self):
        return "ferret-server did not start (exit status %r); output: %r; errors: %r" % (
            self.process.poll(), self.log()[-2000:], self.errors()[-2000:])

    def log(self):
        """What the server has written to its standard output so far."""
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def errors(self):
        with open(self.error_path, errors="replace") as errors:
            return errors.read()

    def recorded(self):
        """The received messages, oldest first (with record only)."""
        if self.record is None or not os.path.isdir(self.record):
            return []
        messages = []
        for name in sorted(os.listdir(self.record)):
            with open(os.path.join(self.record, name), "rb") as message:
                messages.append(message.read())
        return messages

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=DEFAULT_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def close(self):
        self.stop()
        shutil.rmtree(self.directory, ignore_errors=True)
