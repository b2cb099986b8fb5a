#!/usr/bin/env python3
"""scripts/start keeps the program's files in the per-user folder, not in the build tree.

Usage: check_start.py SOURCE_DIR BUILD_TREE

1. The real program, started by scripts/start with a new home, writes its log, settings and
   saved wheels under $HOME/.local/share/corvanta/tavo/ and nothing beside the executable.
2. Files an earlier start left beside the program (a tree of a stand-in program) are moved
   to the per-user folder once, and never over files already there.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAILED:", what)


def base_env(home):
    env = {k: v for k, v in os.environ.items()
           if k not in ("TAVO_DOCS_DIR", "XDG_DATA_HOME", "TAVO_PROGRAMS_DIR", "TAVO_TREE")}
    run = os.path.join(home, "run")
    os.makedirs(run, mode=0o700)
    env.update(HOME=home, XDG_RUNTIME_DIR=run, QT_QPA_PLATFORM="offscreen")
    return env


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def listing(folder):
    return {name: os.stat(os.path.join(folder, name)).st_mtime_ns
            for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name))}


def real_program(source, tree):
    exe_dir = os.path.join(tree, "src")
    before = listing(exe_dir)
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["TAVO_TREE"] = tree
        data = os.path.join(home, ".local", "share", "corvanta", "tavo")
        proc = subprocess.Popen([os.path.join(source, "scripts", "start"), "/ns"], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        try:
            log = os.path.join(data, "nessatavo.log")

            def main_window_made():
                if os.path.exists(log):
                    with open(log, "rb") as f:
                        return b"Formcreate done" in f.read()
                return proc.poll() is not None or any(n not in before for n in listing(exe_dir))

            started = wait_for(main_window_made, 120)
            check(started and proc.poll() is None, "the program started and wrote a log")
        finally:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        for name in ("nessatavo.log", "nessatavo.ini"):
            check(os.path.isfile(os.path.join(data, name)), f"{name} is in the per-user folder {data}")
        after = listing(exe_dir)
        changed = sorted(n for n, t in after.items() if before.get(n) != t)
        check(not changed, f"nothing written beside the program (written: {changed})")
        for name in changed:  # what the check above found, so the tree stays as it was
            if name not in before:
                os.remove(os.path.join(exe_dir, name))


def earlier_files(source):
    with tempfile.TemporaryDirectory() as scratch:
        tree = os.path.join(scratch, "tree")
        exe_dir = os.path.join(tree, "src")
        os.makedirs(exe_dir)
        stand_in = os.path.join(exe_dir, "nessatavo")
        with open(stand_in, "w") as f:
            f.write('#!/bin/sh\necho "$TAVO_PROGRAMS_DIR"\n')
        os.chmod(stand_in, 0o755)
        for name, text in (("nessatavo.ini", "[nessatavo]\nMaxWheel=123456\n"), ("nessatavo.sw", "wheels"),
                           ("nessatavo.sw.bad", "damaged"), ("abbrev.dat", "kept")):
            with open(os.path.join(exe_dir, name), "w") as f:
                f.write(text)
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        env = base_env(home)
        env["TAVO_TREE"] = tree
        data = os.path.join(home, ".local", "share", "corvanta", "tavo")
        out = subprocess.run([os.path.join(source, "scripts", "start")], env=env, capture_output=True,
                             text=True, timeout=60)
        check(out.returncode == 0, f"the stand-in ran ({out.stderr.strip()})")
        check(out.stdout.strip() == os.path.realpath(tree), "the build tree counts as the installation folder")
        for name in ("nessatavo.ini", "nessatavo.sw", "nessatavo.sw.bad"):
            check(os.path.isfile(os.path.join(data, name)) and not os.path.exists(os.path.join(exe_dir, name)),
                  f"{name} moved to the per-user folder")
        check(os.path.isfile(os.path.join(exe_dir, "abbrev.dat")), "the program's own files stay")
        check("moved" in out.stderr.lower(), "the move is said")
        # Once the per-user folder has its own files, what is beside the program stays there.
        with open(os.path.join(exe_dir, "nessatavo.ini"), "w") as f:
            f.write("[nessatavo]\nMaxWheel=1\n")
        subprocess.run([os.path.join(source, "scripts", "start")], env=env, capture_output=True, timeout=60)
        kept = os.path.join(data, "nessatavo.ini")
        check(os.path.isfile(kept) and "123456" in open(kept).read(), "the per-user settings are never replaced")
        check(os.path.isfile(os.path.join(exe_dir, "nessatavo.ini")), "a later file beside the program is left alone")


def main():
    source, tree = sys.argv[1], sys.argv[2]
    earlier_files(source)
    real_program(source, os.path.realpath(tree))
    if FAILURES:
        print(f"{len(FAILURES)} checks failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
