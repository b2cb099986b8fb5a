#!/usr/bin/env python3
"""Checks the layering of the sources.

- Logic folders (every folder of Lib/ and src/ but the gui folders and theirs) include no
  Qt Widgets, Qt Gui or Qt Print Support header and nothing of a gui folder.
- Lib/ includes nothing of src/.
- The folders' include graph has no cycle (the folders of src/gui/ among them).
- The folder that all the program's windows share (src/gui/common) includes nothing of a
  subsystem: neither its windows (src/gui/<subsystem>) nor its logic (src/<subsystem>).
- No two units of src/gui (a unit: its .h and .cpp) include each other, nor does a longer
  cycle of its units.
- Each source folder's sources belong to one build target.

Usage: check_layering.py <source root>. Exit 1 with a list of findings when one fails.
"""
import os
import re
import sys
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
INCLUDE_ROOTS = {"Lib": ROOT / "Lib", "src": ROOT / "src"}
GUI_FOLDER = "gui"
PROGRAM_GUI = "src/gui"
SHARED_GUI = "src/gui/common"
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


# Unit cycles left to a change under way (by the units' names, in any folder).
ALLOWED_UNIT_CYCLES = set()


def has_sources(path):
    return any(p.suffix in (".cpp", ".h") for p in path.iterdir())


def source_folders():
    folders = []
    for top in ("Lib", "src"):
        for path in sorted((ROOT / top).rglob("*")):
            if path.is_dir() and (has_sources(path) or path.parent == ROOT / top):
                folders.append(str(path.relative_to(ROOT)))
        if has_sources(ROOT / top):
            folders.append(top)
    folders.extend(sorted(f for f in PROGRAM_FOLDERS if (ROOT / f).is_dir()))
    return folders


def is_gui(folder):
    return GUI_FOLDER in folder.split("/")


def subsystem_of(folder):
    """The subsystem (such as "check") of src/gui/check or src/check, else None."""
    parts = folder.split("/")
    if folder.startswith(PROGRAM_GUI + "/") and len(parts) == 3 and folder != SHARED_GUI:
        return parts[2]
    if parts[0] == "src" and len(parts) == 2 and parts[1] != GUI_FOLDER:
        return parts[1]
    return None


def gui_subsystems():
    base = ROOT / PROGRAM_GUI
    if not base.is_dir():
        return set()
    return {p.name for p in base.iterdir() if p.is_dir() and str(p.relative_to(ROOT)) != SHARED_GUI}


def files_of(folder):
    base = ROOT / folder
    return sorted(p for p in base.iterdir() if p.suffix in (".cpp", ".h"))


def resolve_file(include, including_file):
    """The file an include names, a list of files when it is ambiguous, or None for a
    system header."""
    local = including_file.parent / include
    if local.is_file():
        return local.resolve()
    hits = [root / include for root in INCLUDE_ROOTS.values() if (root / include).is_file()]
    if len(hits) > 1:
        return hits
    return hits[0] if hits else None


def resolve(include, including_file):
    """The folder (such as "Lib/core") an include names, or None for a system header."""
    hit = resolve_file(include, including_file)
    if isinstance(hit, list):
        return "ambiguous:" + ",".join(str(h.parent.relative_to(ROOT)) for h in hit)
    return str(hit.parent.relative_to(ROOT)) if hit else None


def unit_of(path):
    """A unit's name: its path without the suffix (src/gui/app/fmMain)."""
    return str(path.relative_to(ROOT).with_suffix(""))


def find_cycles(graph):
    """The cycles that a walk of the graph closes, each as its list of nodes."""
    cycles = []
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                cycles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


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
    subsystems = gui_subsystems()
    graph = {}
    units = {}
    for folder in source_folders():
        logic = not is_gui(folder) and folder not in PROGRAM_FOLDERS and folder not in ("src", "Lib")
        program_gui = folder == PROGRAM_GUI or folder.startswith(PROGRAM_GUI + "/")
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
                if logic and is_gui(target):
                    findings.append(f'{rel}: logic includes the window header "{include}"')
                if folder.startswith("Lib") and target.startswith("src"):
                    findings.append(f'{rel}: the shared library includes "{include}" of the main program')
                if folder == SHARED_GUI and subsystem_of(target) in subsystems:
                    findings.append(f'{rel}: the shared windows include "{include}" of a subsystem')
                if program_gui and (target == PROGRAM_GUI or target.startswith(PROGRAM_GUI + "/")):
                    other = unit_of(resolve_file(include, path))
                    if other != unit_of(path):
                        units.setdefault(unit_of(path), set()).add(other)
                if target != folder:
                    edges.add(target)
        targets = targets_of(folder)
        if len(targets) > 1:
            findings.append(f"{folder}: its sources belong to several targets: {', '.join(sorted(targets))}")

    for cycle in find_cycles(graph):
        findings.append("include cycle: " + " -> ".join(cycle))
    for cycle in find_cycles(units):
        if frozenset(Path(unit).name for unit in cycle) in ALLOWED_UNIT_CYCLES:
            continue
        if len(cycle) == 3:
            findings.append(f"{cycle[0]} and {cycle[1]} include each other")
        else:
            findings.append("include cycle between units: " + " -> ".join(cycle))

    if findings:
        print("Layering broken:")
        for f in findings:
            print("  " + f)
        return 1
    print(f"Layering holds over {len(graph)} folders.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
