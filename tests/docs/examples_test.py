#!/usr/bin/python3
"""Runs the examples of the README and of `songdisk-cli help COMMAND` as shown, each on a fresh
copy of the demo library (songdisk-cli demo) and of the world around it, and checks that each
ends with exit code 0.

The world: /media/disk and DIR stand for the library, and a command without --library runs
inside it; the other paths under /media/ and ~ are those of a scratch directory that holds what
the examples name (media files to add, another library to import from, a USB disk, a folder of
songs, lists of other systems), and HOME is its home. The library knows the examples' singer
張三 (as the README's first steps add a singer), holds the picture song.bin that a real disk
has, and its [Online] section names an HTTP and an FTP server that the test runs on 127.0.0.1
(tests/online/test_servers.py). LibreOffice makes the song books.

An example that cannot run in a test is listed below with the reason, and the list is checked:
an example that is neither run nor listed fails the test.

usage: examples_test.py SONGDISK_CLI README"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SERVERS = os.path.join(HERE, "..", "online", "test_servers.py")

# Examples that are not run, and why: an example or a command name, and the reason (none at
# present: every example runs).
NOT_RUN = {}

# What an example needs beyond the world, done before it runs: (part of the example, function of
# the paths), after the functions.
def empty_library(p):
    shutil.rmtree(p["lib"])
    os.mkdir(p["lib"])


def folder_form(p):
    run_cli(p, ["--yes", "folder-library", "make", os.path.join(p["media"], "backup")])


def singers_file(p):
    with open(os.path.join(p["lib"], "singers.txt"), "w", encoding="utf-8") as f:
        f.write("# the singers of the new songs\n張三=國語/男歌手\n李四=國語/男歌手\n")


def singer_unknown(p):
    run_cli(p, ["--yes", "page", "singers", "set", "張三="])


def songlist_file(p):
    # songlist.txt: name in bytes 1-20, singer 22-29, the classes in 37 and 40, the number in
    # 45-49 and the phonetic code in 51-60 (Big5).
    line = (fit("春風", 20) + b" " + fit("張三", 8) + b" " * 7 + b"1  1    12345 " +
            fit("CF", 10))
    with open(os.path.join(p["media"], "usb", "songlist.txt"), "wb") as f:
        f.write(b";name                singer\r\n" + line + b"\r\n")


PREPARE = [
    (" init", empty_library),
    (" folder-library restore", folder_form),
    (" page singers import singers.txt", singers_file),
    (" convert-songlist ", songlist_file),
    (" page singers set 張三=國語/男歌手", singer_unknown),
]


def fit(text, size):
    data = text.encode("big5") if isinstance(text, str) else text
    return data[:size].ljust(size, b" ")


def not_run_reason(example):
    for key, reason in NOT_RUN.items():
        if example == key or example.startswith(key + " ") or (
                " " not in key and re.search(r"\s" + re.escape(key) + r"(\s|$)", example)):
            return reason
    return None


def help_examples(cli, env):
    out = subprocess.run([cli, "help"], capture_output=True, text=True, check=True,
                         env=env).stdout
    commands = [m.group(1) for m in re.finditer(r"^  ([a-z][a-z0-9-]+)  ", out, re.M)]
    examples = []
    for command in commands:
        text = subprocess.run([cli, "help", command], capture_output=True, text=True,
                              check=True, env=env).stdout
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


def run_cli(p, args, cwd=None):
    r = subprocess.run([p["cli"], "--library", p["lib"]] + args, cwd=cwd or p["lib"],
                       env=p["env"], capture_output=True, text=True, stdin=subprocess.DEVNULL,
                       timeout=300)
    if r.returncode != 0:
        raise RuntimeError("%s: exit %d\n%s" % (" ".join(args), r.returncode, r.stderr))
    return r.stdout


def start_server(args):
    server = subprocess.Popen(["/usr/bin/python3", SERVERS] + args, stdout=subprocess.PIPE,
                              text=True)
    return server, int(server.stdout.readline())


def make_media(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_world(p, work):
    """The demo library the examples run on, and the world template around it."""
    cli, demo, world = p["cli"], p["demo"], p["world"]
    subprocess.run([cli, "--quiet", "demo", demo], check=True, env=p["env"],
                   stdout=subprocess.DEVNULL)
    base = dict(p, lib=demo)
    run_cli(base, ["page", "singers", "set", "張三=國語/男歌手"])
    # The picture of a library disk (mkdirs copies it to 000/000.jpg, special-delete shows it).
    picture = bytes.fromhex("ffd8ffe000104a46494600010100000100010000ffd9")
    make_media(os.path.join(demo, "song.bin"), picture)
    make_media(os.path.join(demo, "000", "000.jpg"), picture)

    # The servers: the start-up's checks and the new-functions page over HTTP, the cloud song
    # book over FTP.
    routes = os.path.join(work, "routes.json")
    with open(routes, "w", encoding="utf-8") as f:
        json.dump({
            "/song2.php?action=getcurrentversion&serial=DEMO": {"hex": b"4.3".hex()},
            "/QJ_song_readme/qj03/qj_song_readme.htm": {
                "hex": "<html><body><h1>songdisk</h1><p>new</p></body></html>".encode().hex()},
        }, f)
    web, web_port = start_server(["http", routes])
    p["servers"].append(web)
    ftp_root = os.path.join(work, "ftp")
    os.mkdir(ftp_root)
    ftp, ftp_port = start_server(["ftp", ftp_root, "ok"])
    p["servers"].append(ftp)
    with open(os.path.join(demo, "setting.ini"), "ab") as f:
        f.write(("\r\n[Online]\r\nPrimary=127.0.0.1:%d\r\nFtpHost=127.0.0.1:%d\r\nFtpUser=user\r\n"
                 "FtpPassword=12345\r\nInstallationId=DEMO\r\n" % (web_port, ftp_port)).encode())
    run_cli(base, ["page", "cloud", "set", "Enable=yes", "Password=demo"])
    run_cli(base, ["cloud", "upload"])  # the book that sync reads

    # Media files to add and to take from.
    with open(os.path.join(demo, "001", "00101.mpg"), "rb") as f:
        media_bytes = f.read()
    media = os.path.join(world, "media")
    for name in ["春風.mpg", "春風_張三_男_國語.mpg", "國語/男/張三/春風.mpg", "usb/new.mpg",
                 "songs/小城故事_鄧麗君_女_國語.mpg"]:
        make_media(os.path.join(media, name), media_bytes)
    make_media(os.path.join(world, "home", "new-songs", "鄧麗君_小城故事.mpg"), media_bytes)
    for folder in ["usb/songs", "backup", "newdisk"]:
        os.makedirs(os.path.join(media, folder))
    # Another library, whose song 101 this one lacks, with its lists of other systems.
    other = os.path.join(media, "other")
    shutil.copytree(demo, other)
    run_cli(dict(p, lib=other), ["set", "101", "歌名", "小城故事"])
    run_cli(dict(p, lib=other), ["--yes", "jetktv-from-folder", os.path.join(media, "songs")])
    # The 其他 list: the number in bytes 1-5, the singer class code in 7, the name in 9-39,
    # the singer in 42-61 and the language code in 63.
    line = (b"12345 M " + fit("春風", 31) + b"  " + fit("張三", 20) + b" 1" + b"   ")
    with open(os.path.join(other, "list.txt"), "wb") as f:
        f.write(line + b"\r\n")
    make_media(os.path.join(other, "12345.mpg"), media_bytes)


def main():
    cli, readme = os.path.abspath(sys.argv[1]), sys.argv[2]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LC_ALL="C.UTF-8")
    for name in ["SONGDISK_LIBRARY", "LANGUAGE"]:
        env.pop(name, None)
    work = tempfile.mkdtemp(prefix="songdisk-examples-")
    p = {"cli": cli, "demo": os.path.join(work, "demo"), "world": os.path.join(work, "world"),
         "servers": [], "env": env}
    failures = []
    try:
        make_world(p, work)
        examples = help_examples(cli, env) + readme_examples(readme)
        ran = 0
        for example in examples:
            if not_run_reason(example):
                continue
            run = os.path.join(work, "run")
            shutil.rmtree(run, ignore_errors=True)
            shutil.copytree(p["world"], run)
            lib = os.path.join(run, "disk")
            shutil.copytree(p["demo"], lib)
            q = dict(p, lib=lib, media=os.path.join(run, "media"),
                     env=dict(env, HOME=os.path.join(run, "home")))
            for key, prepare in PREPARE:
                if key in " " + example:
                    prepare(q)
            shown = example.replace("/media/disk", lib).replace("/media/", q["media"] + "/")
            shown = re.sub(r"\bFILE\.\.\.", os.path.join(q["media"], "*.mpg"), shown)
            shown = re.sub(r"\bDIR\b", lib, shown)
            args = ["bash", "-c", shown.replace("songdisk-cli", cli.replace(" ", "\\ "), 1)]
            r = subprocess.run(args, cwd=lib, env=q["env"], capture_output=True, text=True,
                               stdin=subprocess.DEVNULL, timeout=300)
            ran += 1
            if r.returncode != 0:
                failures.append("%s\n  exit %d\n  %s" % (example, r.returncode,
                                                          r.stderr.strip().replace("\n", "\n  ")))
        print("examples run: %d of %d" % (ran, len(examples)))
    finally:
        for server in p["servers"]:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
