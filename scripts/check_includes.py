#!/usr/bin/env python3
"""Fails when a source file includes a header that its layer may not use.

The layers and the rules are described in docs/architecture.md. In short:
  * each layer folder may include only the folders listed in LAYER_MAY_USE;
  * FINAL CUT (<final/...>) is included only by window code;
  * code that is not window code includes no header of window code.

Window code is every file that a CMakeLists.txt lists in one of the libraries
built on FINAL CUT (see is_ui_target), together with the header of the same
name beside a listed .cpp. A header of window code without a .cpp of its own
is listed in its library as well.

Usage: scripts/check_includes.py [repository root]
"""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".cpp", ".h", ".inl"}
CHECKED_FOLDERS = ["app", "protocol", "transport", "session", "sources", "question", "editor", "server", "tools"]

# What each folder's files may include, besides the standard library and the
# system's headers. A folder not named here takes the rule of its nearest
# parent that is; "shell" stands for the header files directly in app/.
LAYER_MAY_USE = {
    "app/base": {"app/base"},
    "app/ui": {"app/ui", "app/base"},
    "app": {"app", "app/ui", "app/base", "protocol", "transport", "session", "sources", "question", "editor"},
    "protocol": {"protocol", "app/base"},
    "transport": {"transport", "app/base"},
    "session": {"session", "transport", "protocol", "app/base"},
    "sources": {"sources", "editor", "app/ui", "app/base"},
    "question": {"question", "sources", "editor", "session", "transport", "protocol", "app/ui", "app/base"},
    "editor": {"editor", "sources", "app/ui", "app/base"},
    "server": {"server", "protocol", "transport", "app/base"},
    "tools/ferret_dump": {"tools/ferret_dump", "protocol", "transport", "app/base"},
    # ferret-query is a client without windows: it runs the session and reads
    # sources and questions like the text-mode client does.
    "tools/ferret_query": {"tools/ferret_query", "session", "transport", "protocol", "sources", "question", "app/base"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
TARGET = re.compile(r"\b(add_library|add_executable|target_sources)\s*\(([^)]*)\)", re.S)


def is_ui_target(name):
    """The libraries and the program built on FINAL CUT."""
    return name in {"ferret", "ferret_app", "ferret_ui_kit"} or re.fullmatch(r"ferret_\w+_ui", name) is not None


def window_files(root):
    """Repository-relative paths of every file of window code."""
    found = set()
    for cmake in root.glob("**/CMakeLists.txt"):
        if "build" in cmake.relative_to(root).parts:
            continue
        folder = cmake.parent.relative_to(root)
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        for match in TARGET.finditer(text):
            words = match.group(2).split()
            if not words or not is_ui_target(words[0]):
                continue
            for word in words[1:]:
                path = Path(word)
                if path.suffix not in SOURCE_SUFFIXES:
                    continue
                found.add((folder / path).as_posix())
                found.add((folder / path.with_suffix(".h")).as_posix())
    return found


def layer_of(relative):
    folder = Path(relative).parent.as_posix()
    while folder not in LAYER_MAY_USE and folder not in ("", "."):
        folder = Path(folder).parent.as_posix()
    return folder if folder in LAYER_MAY_USE else None


def folder_of_include(name):
    """The layer folder that a project include names, or None for a system header."""
    parts = Path(name).parts
    if len(parts) < 2:
        return None
    if parts[0] == "app":
        return "app/" + parts[1] if len(parts) > 2 and parts[1] in ("base", "ui") else "app"
    if parts[0] == "tools" and len(parts) > 2:
        return "tools/" + parts[1]
    return parts[0]


def problems_in(root, relative, windows):
    layer = layer_of(relative)
    in_window = relative in windows
    lines = (root / relative).read_text(errors="replace").splitlines()
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quote, name = match.groups()
        where = f"{relative}:{number}: #include {quote}{name}{'>' if quote == '<' else quote}"
        if quote == "<" and name.startswith("final/"):
            if not in_window:
                yield (f"{where}: FINAL CUT belongs to window code only: list this file in its folder's "
                       f"library on FINAL CUT (ferret_app, ferret_ui_kit or ferret_*_ui; see "
                       f"docs/architecture.md), or keep the terminal out of it")
            continue
        if quote != '"':
            continue
        target = folder_of_include(name)
        if target is None:
            continue
        if layer is not None and target not in LAYER_MAY_USE[layer]:
            yield f"{where}: {layer}/ may not use {target}/"
        elif name in windows and not in_window:
            yield f"{where}: a header of window code, included by a file that is not window code"


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent).resolve()
    windows = window_files(root)
    problems = []
    for folder in CHECKED_FOLDERS:
        for path in sorted((root / folder).glob("**/*")):
            if path.suffix in SOURCE_SUFFIXES and "build" not in path.relative_to(root).parts:
                problems.extend(problems_in(root, path.relative_to(root).as_posix(), windows))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"include check: {len(problems)} forbidden include(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
