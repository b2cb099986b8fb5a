#!/usr/bin/env python3
"""Checks that file data is written only through the file layer's two primitives
(WriteNoIntr and PwriteAll of Lib/platform/PosixFiles.cpp), where the full-disk seam of the
tests sits, so every writer, one added later too, meets it. The one writer outside is the
PDF engine, whose file Lib/gui/QtPrinter.cpp checks before it takes the file's name; the
end signals' handler writes a byte to its pipe, which is no file.

Usage: check_writers.py <source root>. Exit 1 with a list of findings when one fails.
"""
import re
import sys
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
FOLDERS = ("Lib", "src", "runvale")
PRIMITIVES = {"Lib/platform/PosixFiles.cpp"}
WRITES = [
    (re.compile(r"(?<![\w.>])::write\s*\("), "Lib/platform/EndSignals.cpp"),
    (re.compile(r"(?<![\w.>])::(pwrite|pwritev|writev)\s*\("), None),
    (re.compile(r"\bfwrite\s*\("), None),
    (re.compile(r"\bstd::(ofstream|fstream)\b"), None),
    (re.compile(r"\bfopen\s*\([^,;]*,\s*\"[^\"]*[wa+]"), None),
    (re.compile(r"\bQSaveFile\b|QIODevice::(WriteOnly|ReadWrite|Append)"), None),
    (re.compile(r"\bsetOutputFileName\s*\("), "Lib/gui/QtPrinter.cpp"),
    (re.compile(r"\bcopy_file\s*\(|QFile::copy\b"), None),
]


def main():
    findings = []
    for top in FOLDERS:
        for path in sorted((ROOT / top).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            rel = path.relative_to(ROOT).as_posix()
            if rel in PRIMITIVES:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                code = line.split("//", 1)[0]
                for pattern, allowed in WRITES:
                    if pattern.search(code) and rel != allowed:
                        findings.append(f"{rel}:{number}: writes a file past the file layer: {line.strip()}")
    if findings:
        print("Files written past the file layer:")
        for f in findings:
            print("  " + f)
        return 1
    print("Every file is written through the file layer.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
