#!/usr/bin/env python3
"""Checks the layering of the sources.

- Logic folders (every folder of Lib/ and src/ but the gui folders) include no Qt
  Widgets, Qt Gui or Qt Print Support header and nothing of a gui folder.
- Lib/ includes nothing of src/.
- The folders' include graph has no cycle.
- Each source folder's sources belong to one build target.

Usage: check_layering.py <source root>. Exit 1 with a list of findings when one fails.
"""
import os
import re
import sys
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
INCLUDE_ROOTS = {"Lib": ROOT / "Lib", "src": ROOT / "src"}
GUI_FOLDERS = {"Lib/gui", "src/gui"}
PROGRAM_FOLDERS = {"runvale"}
QT_INCLUDE = Path("/usr/include/x86_64-linux-gnu/qt6")
QT_GUI_MODULES = ("QtWidgets", "QtGui", "QtPrintSupport")

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def qt_gui_headers():
    names = set()
    for module in QT_GUI_MODULES:
        names.add(module)
        folder = QT_INCLUDE / module
        if folder.is_dir():
            names.update(p.name for p in folder.iterdir() if p.name.startswith("Q") and "." not in p.name)
    return names


def source_folders():
    folders = []
    for top in ("Lib", "src"):
        for path in sorted((ROOT / top).iterdir()):
            if path.is_dir():
                folders.append(f"{top}/{path.name}")
        if any(p.suffix in (".cpp", ".h") for p in (ROOT / top).iterdir()):
            folders.append(top)
    folders.extend(sorted(PROGRAM_FOLDERS))
    return folders


def files_of(folder):
    base = ROOT / folder
    return sorted(p for p in base.iterdir() if p.suffix in (".cpp", ".h"))


def resolve(include, including_file):
    """The folder (such as "Lib/core") an include names, or None for a system header."""
    local = including_file.parent / include
    if local.is_file():
        return str(local.parent.relative_to(ROOT))
    hits = []
    for name, root in INCLUDE_ROOTS.items():
        candidate = root / include
        if candidate.is_file():
            hits.append(str(candidate.parent.relative_to(ROOT)))
    if len(hits) > 1:
        return "ambiguous:" + ",".join(hits)
    return hits[0] if hits else None


def targets_of(folder):
    text = (ROOT / folder / "CMakeLists.txt")
    if not text.is_file():
        return set()
    body = re.sub(r"#[^\n]*", "", text.read_text())
    targets = set(re.findall(r"target_sources\(\s*([A-Za-z0-9_]+)", body))
    for kind, name, rest in re.findall(r"(add_library|add_executable)\(\s*([A-Za-z0-9_]+)([^)]*)\)", body):
        sources = re.findall(r"[A-Za-z0-9_./]+\.(?:cpp|h)\b", rest)
        # A program's entry point may stand alone beside the folder's library.
        if kind == "add_executable" and len(sources) == 1:
            continue
        if sources:
            targets.add(name)
    return targets


def main():
    findings = []
    gui_headers = qt_gui_headers()
    graph = {}
    for folder in source_folders():
        logic = folder not in GUI_FOLDERS and folder not in PROGRAM_FOLDERS and folder not in ("src", "Lib")
        edges = graph.setdefault(folder, set())
        for path in files_of(folder):
            rel = path.relative_to(ROOT)
            for kind, include in INCLUDE_RE.findall(path.read_text(errors="replace")):
                if kind == "<":
                    first = include.split("/")[0]
                    if logic and (first in gui_headers or include in gui_headers):
                        findings.append(f"{rel}: logic includes the Qt window header <{include}>")
                    continue
                target = resolve(include, path)
                if target is None:
                    continue
                if target.startswith("ambiguous:"):
                    findings.append(f'{rel}: "{include}" names files in {target[10:]}')
                    continue
                if logic and target in GUI_FOLDERS:
                    findings.append(f'{rel}: logic includes the window header "{include}"')
                if folder.startswith("Lib") and target.startswith("src"):
                    findings.append(f'{rel}: the shared library includes "{include}" of the main program')
                if target != folder:
                    edges.add(target)
        targets = targets_of(folder)
        if len(targets) > 1:
            findings.append(f"{folder}: its sources belong to several targets: {', '.join(sorted(targets))}")

    # Cycles between folders.
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                findings.append("include cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node)

    if findings:
        print("Layering broken:")
        for f in findings:
            print("  " + f)
        return 1
    print(f"Layering holds over {len(graph)} folders.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
