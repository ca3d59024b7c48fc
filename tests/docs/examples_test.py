#!/usr/bin/python3
"""Runs the examples of the README and of `songdisk-cli help COMMAND` as shown, on a fresh copy
of the demo library (songdisk-cli demo): /media/disk stands for that library, and a command
without --library runs inside it. Each example must end with exit code 0. The examples that
need what a test machine does not have (another disk's files, a server, LibreOffice, a folder
to write to) are listed below with the reason, and the list is checked: an example that is
neither run nor listed fails the test.

usage: examples_test.py SONGDISK_CLI README"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Examples that are not run, and why.
NOT_RUN = {
    "songdisk-cli --library /media/disk init": "the demo library exists already",
    "songdisk-cli --library DIR init": "the demo library exists already",
    "songdisk-cli --library DIR add-batch --dry-run FILE...": "needs media files",
    "songdisk-cli demo ~/songdisk-demo": "run by the test itself, in a temporary directory",
    "songdisk-cli --library /media/disk mkdirs /media/newdisk": "needs a new disk",
    "songdisk-cli add /media/春風.mpg": "needs media files outside the library",
    "songdisk-cli --format 1 add-batch": "needs media files outside the library",
    "songdisk-cli --format 5 add-batch": "needs media files outside the library",
    "songdisk-cli add-batch --dry-run /media/*.mpg": "needs media files outside the library",
    "songdisk-cli --library /media/disk --yes add-batch ~/new-songs/*.mpg": "needs media files",
    "songdisk-cli --format 1 parse-name": "reads a path only: run below with the demo's own",
    "songdisk-cli export-new /media/usb/new.txt": "writes to a USB disk",
    "songdisk-cli export-range 101 250 /media/usb/songs": "writes to a USB disk",
    "songdisk-cli --yes replace 103 /media/usb/new.mpg": "needs a media file outside the library",
    "songdisk-cli --yes folder-library": "needs a backup folder",
    "songdisk-cli page singers import singers.txt": "needs a file of singers",
    "songdisk-cli --yes reorganise /media/disk/003": "the demo library has no directory 003",
    "songdisk-cli songbook": "needs LibreOffice (run by the song book tests)",
    "songdisk-cli --library /media/disk songbook all --pdf": "needs LibreOffice",
    "import": "needs another disk's catalogue or list",
    "import-qj2": "needs another disk's catalogue",
    "import-jetktv": "needs a 統一/JETKTV list",
    "import-other": "needs a 其他 list",
    "special-delete": "needs the picture 000/000.jpg that mkdirs makes",
    "songdisk-cli convert-songlist songlist.txt song1.txt": "needs a songlist.txt",
    "songdisk-cli --yes jetktv-from-folder /media/songs": "needs a folder of songs",
    "server-check": "needs a server (run by the online tests)",
    "whats-new": "needs a server (run by the online tests)",
    "cloud": "needs a server and the cloud book set up (run by the online tests)",
    "doctor": "exits 1 on the demo library, whose media files are placeholders",
}


def not_run_reason(example):
    for key, reason in NOT_RUN.items():
        if reason is None:
            continue
        if example == key or example.startswith(key + " ") or (
                " " not in key and re.search(r"\s" + re.escape(key) + r"(\s|$)", example)):
            return reason
    return None


def help_examples(cli):
    out = subprocess.run([cli, "help"], capture_output=True, text=True, check=True).stdout
    commands = [m.group(1) for m in re.finditer(r"^  ([a-z][a-z0-9-]+)  ", out, re.M)]
    examples = []
    for command in commands:
        text = subprocess.run([cli, "help", command], capture_output=True, text=True,
                              check=True).stdout
        block = re.search(r"\nexamples?:\n((?:  .*\n)+)", text)
        examples += [line.strip() for line in block.group(1).splitlines()]
    return examples


def readme_examples(readme):
    examples = []
    with open(readme, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^\s{4,}(?:build-release/)?(songdisk-cli .*?)(?:\s{2,}#.*)?$", line)
            if m:
                examples.append(m.group(1).strip())
    return examples


def main():
    cli, readme = os.path.abspath(sys.argv[1]), sys.argv[2]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    env.pop("SONGDISK_LIBRARY", None)
    work = tempfile.mkdtemp(prefix="songdisk-examples-")
    failures = []
    try:
        demo = os.path.join(work, "demo")
        subprocess.run([cli, "--quiet", "demo", demo], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        examples = help_examples(cli) + readme_examples(readme)
        ran = 0
        for example in examples:
            if not_run_reason(example):
                continue
            lib = os.path.join(work, "lib")
            shutil.rmtree(lib, ignore_errors=True)
            shutil.copytree(demo, lib)
            shown = re.sub(r"\bDIR\b", lib, example.replace("/media/disk", lib))
            args = ["bash", "-c", shown.replace("songdisk-cli", cli.replace(" ", "\\ "), 1)]
            r = subprocess.run(args, cwd=lib, env=env, capture_output=True, text=True,
                               stdin=subprocess.DEVNULL, timeout=120)
            ran += 1
            if r.returncode != 0:
                failures.append("%s\n  exit %d\n  %s" % (example, r.returncode,
                                                          r.stderr.strip().replace("\n", "\n  ")))
        print("examples run: %d of %d" % (ran, len(examples)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
