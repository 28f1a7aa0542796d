#!/usr/bin/env python3
"""Fails when a source file includes a header that its layer may not use.

The layers and the rules are described in docs/architecture.md. Every rule is
a rule on paths:
  * each folder may include only the folders listed in LAYER_MAY_USE;
  * window code is every file in ui/ or in a ui/ folder of a subsystem
    (app/ui/, question/ui/, sources/ui/, editor/ui/); only window code
    includes FINAL CUT (<final/...>);
  * a file that is not window code includes no header of window code;
  * base/ includes nothing of ours but base/.

Usage: scripts/check_includes.py [repository root]
"""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".cpp", ".h", ".inl"}
CHECKED_FOLDERS = ["base", "words", "desktop", "ui", "app", "protocol", "transport", "session", "sources", "question",
                   "editor", "server", "tools"]

CODEC = {"protocol", "transport", "base"}
SERVER_TOP = {"server"}  # main.cpp, the options and the configuration file

# What each folder's files may include, besides the standard library and the
# system's headers. A folder not named here takes the rule of its nearest
# parent that is.
LAYER_MAY_USE = {
    "base": {"base"},
    # How text is cut into words and stemmed: shared by the server's index and
    # the editor, which lights a question's words as the server matched them.
    "words": {"words"},
    "desktop": {"desktop", "base"},
    "ui": {"ui", "desktop", "base"},
    "protocol": {"protocol", "base"},
    "transport": {"transport", "base"},
    "session": {"session"} | CODEC,
    "editor": {"editor", "words", "desktop", "base"},
    "editor/ui": {"editor/ui", "editor", "ui", "desktop", "base"},
    "sources": {"sources", "desktop", "base"},
    "sources/ui": {"sources/ui", "sources", "editor/ui", "editor", "ui", "desktop", "base"},
    "question": {"question", "sources", "session", "words", "desktop"} | CODEC,
    "question/ui": {"question/ui", "question", "sources", "editor/ui", "editor", "ui", "words", "desktop",
                    "session"} | CODEC,
    "app": {"app", "question", "sources", "editor", "session", "desktop"} | CODEC,
    "app/ui": {"app/ui", "app", "question/ui", "question", "sources/ui", "sources", "editor/ui", "editor", "ui",
               "desktop", "session"} | CODEC,
    # The server's rooms: the index knows no sockets and no requests; the
    # answers read the index; the network loop hands requests to the answers.
    "server/index": {"server/index", "words"} | CODEC,
    "server/answer": {"server/answer", "server/index"} | SERVER_TOP | CODEC,
    "server/net": {"server/net", "server/answer", "server/index"} | SERVER_TOP | CODEC,
    "server": {"server", "server/net", "server/answer", "server/index"} | CODEC,
    "tools/ferret_dump": {"tools/ferret_dump"} | CODEC,
    # ferret-query is a client without windows: it runs the session and reads
    # sources and questions like the text-mode client does.
    "tools/ferret_query": {"tools/ferret_query", "session", "sources", "question", "desktop"} | CODEC,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def is_window_code(relative):
    """Files in ui/ or in a subsystem's ui/ folder."""
    parts = Path(relative).parts
    return len(parts) >= 2 and (parts[0] == "ui" or parts[1] == "ui")


def layer_of(relative):
    folder = Path(relative).parent.as_posix()
    while folder not in LAYER_MAY_USE and folder not in ("", "."):
        folder = Path(folder).parent.as_posix()
    return folder if folder in LAYER_MAY_USE else None


def folder_of_include(name):
    """The layer folder that a project include names, or None for a system header."""
    parts = Path(name).parts
    if len(parts) < 2 or parts[0] not in CHECKED_FOLDERS:
        return None
    if len(parts) > 2 and (parts[1] == "ui" or (parts[0] in ("server", "tools"))):
        return parts[0] + "/" + parts[1]
    return parts[0]


def problems_in(root, relative):
    layer = layer_of(relative)
    in_window = is_window_code(relative)
    lines = (root / relative).read_text(errors="replace").splitlines()
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quote, name = match.groups()
        where = f"{relative}:{number}: #include {quote}{name}{'>' if quote == '<' else quote}"
        if quote == "<" and name.startswith("final/"):
            if not in_window:
                yield (f"{where}: FINAL CUT belongs to window code only: move the file into ui/ or its "
                       f"subsystem's ui/ folder (see docs/architecture.md), or keep the terminal out of it")
            continue
        if quote != '"':
            continue
        target = folder_of_include(name)
        if target is None:
            continue
        if is_window_code(name) and not in_window:
            yield f"{where}: a header of window code, included by a file that is not window code"
        elif layer is not None and target not in LAYER_MAY_USE[layer]:
            yield f"{where}: {layer}/ may not use {target}/"


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent).resolve()
    problems = []
    for folder in CHECKED_FOLDERS:
        for path in sorted((root / folder).glob("**/*")):
            if path.suffix in SOURCE_SUFFIXES and "build" not in path.relative_to(root).parts:
                problems.extend(problems_in(root, path.relative_to(root).as_posix()))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"include check: {len(problems)} forbidden include(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
