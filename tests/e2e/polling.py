"""The one waiting loop of the end-to-end tests.

Everything a test waits for (screen text, the cursor, a file, a server's
first line, a program's end) is polled with poll(): no fixed sleeps, and a
failure names what was awaited and what was there instead.
"""

import time

DEFAULT_TIMEOUT = 30.0  # seconds; generous for a loaded two-core machine
POLL_INTERVAL = 0.05


def poll(attempt, failure, timeout=DEFAULT_TIMEOUT, progress=None, interval=POLL_INTERVAL):
    """Calls attempt() until it returns something other than None and returns
    that. Once timeout seconds pass, raises AssertionError(failure()), so the
    message describes the state at the end. With progress, the timeout counts
    from the last time progress() returned a new value: a slow but moving
    task is given the time it needs, one that stands still is not."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        result = attempt()
        if result is not None:
            return result
        if progress is not None:
            now = progress()
            if now != last:
                last = now
                deadline = time.monotonic() + timeout
        if time.monotonic() > deadline:
            raise AssertionError(failure())
        time.sleep(interval)
