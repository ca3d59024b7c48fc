#!/usr/bin/python3
"""Crash points of the writing commands of songdisk-cli.

    /usr/bin/python3 tests/crash/crash_points.py SONGDISK_CLI DATA_DIR [--only NAME] [--long]
        [--points N] [--recovery-kills N] [--timed-kills N]

Each writing command runs on a fresh copy of a library of 90 songs in two numbered directories
and is killed (SIGKILL, by strace's syscall injection) on entering one of the calls that change
files: write, pwrite64, rename*, unlink*, copy_file_range, sendfile, truncate, ftruncate, fsync,
fdatasync, mkdir*, rmdir and the opens that create a file. strace counts injections per system
call and per thread, so a crash point is "the n-th call of this kind" of a thread
(inject=CALL:signal=SIGKILL:when=n; the kill comes at the first thread to make such a call);
a first run of the command under strace lists every such call of the command in order, and the
points are chosen among the calls that touch the library: the first few, then spread evenly,
plus a few drawn with a fixed seed. Besides these:
- after some of the points the next start-up itself is killed at one of its file changes (a
  crash during the recovery) before the library is opened and checked;
- each command is also killed at a few moments drawn at random (with a fixed seed) within the
  time a whole run takes.
Without --long a sample runs (two points a command, the kills of the recovery and the timed
kills only for the commands that move media files: the "crash" label of ctest); --long is the
long sweep (the "crash-long" label).

After each kill the library must be as an operator expects after a crash:
- the next start-up opens it (songdisk-cli open exits 0) and song.qj2 is whole 127-byte lines;
- the songs are numbered densely from 00101 in order, none twice, none lost: every song of
  before is still there with each record either as before or as the command leaves it (a
  renamed song shows the old or the new name, with the strokes, word count and phonetic code
  of the name it shows), and a song the command added is complete;
- every song has exactly one media file DDD/DDDFF*.ext, complete, and no other file in the
  media folders begins with a song number;
- a command that deletes songs keeps every song it does not delete and holds none twice: the
  last song takes a deleted song's number, so songs are matched by their fields, each with the
  bytes and level characters of its media file of before, under its number now;
- no staging directory qj_tmp, no note of moves (songdisk-moves.journal), no note set aside
  as not fitting the library and no temporary file of the program is left;
- the list files of 000 after that start-up are those of a fresh rebuild from the catalogue;
- the ZR index (okdata.zrx, its index files, menu.zrx, PlayList.zrx and the SPEED tree) holds
  no half-written file: with okdata.zrx present it is the whole index of before or of after;
  without it every file there is one of before or of after.
Exit status 1 when any point fails.
"""
import argparse
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

INJECTED = ["write", "pwrite64", "rename", "renameat", "renameat2", "unlink", "unlinkat",
            "copy_file_range", "sendfile", "truncate", "ftruncate", "fsync", "fdatasync",
            "mkdir", "mkdirat", "rmdir", "openat"]
TRACED = INJECTED

FIELDS = ["SongNumber", "SongName", "PingYing", "NameWords", "SingerName", "SingerPriority",
          "SingerClass", "SongClass", "Strokes", "NewMark", "SpecialDelMark", "PopularMark",
          "FavouriteMark", "OldiesMark", "ClassicMark", "Volume", "Channel", "SelectMark"]
NAME, PINGYING, WORDS, SONG_CLASS, STROKES, VOLUME, CHANNEL = 1, 2, 3, 7, 8, 15, 16
RECORD_STRIDE = 127
# Files that the first start makes once; a rebuild does not make them again.
FIRST_START_FILES = {"OKMODE.zrx", "RandPlay.zrx"}
# Files of 000 that the operator supplies (the placeholder picture of a specially deleted song).
OPERATOR_FILES = {"000.jpg"}
# What a command that moves media files leaves while it runs: the staging directory of a
# whole-disk reorganisation and the note of the moves; the next start-up must clear both.
LEFT_WHILE_RUNNING = ["qj_tmp", "songdisk-moves.journal"]
# A note of moves that the start-up found not to fit the library and set aside.
SET_ASIDE = re.compile(r"^songdisk-moves\.journal\..*\.set-aside$")
# Names that files being written have before they are renamed into place.
TEMP_NAME = re.compile(r"^\.songdisk-tmp\.|\.tmp\d+$")
# The files of the ZR index in 000 (the export writes them, the start-up does not).
ZR_FILES = {"okdata.zrx", "singer.zrx", "sislist.zrx", "sopinyin.zrx", "sozhuyin.zrx",
            "index.zrx", "language.zrx", "like.zrx", "menu.zrx", "PlayList.zrx"}
POINTS_PER_COMMAND = 25
# The commands that move media files run long (a whole-disk reorganisation makes 501
# directories): fewer points each, still the first few, a spread and a few at random.
POINTS_PER_MOVING_COMMAND = 15
FIRST_POINTS = 5
RANDOM_POINTS = 4
# The sample: two points a command; one kill of the recovery and one timed kill for the
# commands that move media files.
SAMPLE_POINTS = 2
SAMPLE_RECOVERY_KILLS = 1
SAMPLE_TIMED_KILLS = 0  # timed kills land where the machine's speed puts them: the long sweep only
# The long sweep: the kills of the recovery and the timed kills a command.
LONG_RECOVERY_KILLS = 4
LONG_TIMED_KILLS = 4
# Songs of the generated folder: with the demo's four, the library spans 001 and 002.
GENERATED_SONGS = 88


class CliFailed(Exception):
    pass


class Cli:
    TIMEOUT = 120

    def __init__(self, path):
        self.path = path

    def run(self, lib, *args, strace=None):
        cmd = [self.path, "--library", lib, *args]
        env = None
        if strace:
            cmd = ["strace", *strace, "--", *cmd]
            # LeakSanitizer cannot work in a traced process (a sanitized build).
            env = dict(os.environ)
            env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                         "detect_leaks=0"]))
        try:
            return subprocess.run(cmd, capture_output=True, text=True, encoding="utf-8",
                                  errors="replace", timeout=self.TIMEOUT, env=env)
        except subprocess.TimeoutExpired:
            return subprocess.CompletedProcess(cmd, "timeout", "",
                                               "no end after %d s" % self.TIMEOUT)

    def ok(self, lib, *args):
        r = self.run(lib, *args)
        if r.returncode != 0:
            raise CliFailed("songdisk-cli %s fails (exit %s): %s"
                            % (" ".join(args), r.returncode,
                               (r.stderr.strip().splitlines() or ["no message"])[0]))
        return r.stdout


# ---- The state of a library ----

def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def dump(cli, lib):
    records = []
    for line in cli.ok(lib, "dump").splitlines():
        fields = line.split("\t")
        fields += [""] * (len(FIELDS) - len(fields))
        records.append(fields)
    return records


def media(lib):
    """Files of the media folders whose names begin with a song number: number -> [(name, sha)]."""
    found = {}
    for folder in sorted(os.listdir(lib)):
        path = os.path.join(lib, folder)
        if not (os.path.isdir(path) and re.fullmatch(r"\d{3}", folder) and folder != "000"):
            continue
        for name in sorted(os.listdir(path)):
            if re.match(r"\d{5}", name):
                found.setdefault(name[:5], []).append((folder + "/" + name,
                                                       sha(os.path.join(path, name))))
    return found


def list_files(lib):
    folder = os.path.join(lib, "000")
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


def temp_leftovers(lib):
    left = []
    for folder, _, names in os.walk(lib):
        left += [os.path.relpath(os.path.join(folder, n), lib) for n in names if TEMP_NAME.search(n)]
    return sorted(left)


def zr_index(lib):
    """The files of the ZR index: path below 000 -> sha."""
    folder = os.path.join(lib, "000")
    found = {name: sha(os.path.join(folder, name)) for name in ZR_FILES
             if os.path.isfile(os.path.join(folder, name))}
    for sub, _, names in os.walk(os.path.join(folder, "SPEED")):
        for name in names:
            path = os.path.join(sub, name)
            found[os.path.relpath(path, folder)] = sha(path)
    return found


def folder_form(lib):
    """The shas of the files of the folder form kept in the library's folder-form directory."""
    found = []
    for folder, _, names in os.walk(os.path.join(lib, FOLDER_FORM)):
        found += [sha(os.path.join(folder, n)) for n in names]
    return found


class State:
    def __init__(self, cli, lib):
        self.records = {r[0]: r for r in dump(cli, lib)}
        self.media = media(lib)
        self.zr = zr_index(lib)
        self.folder = folder_form(lib)
        # Temporary files put there on purpose (a fault the health check repairs).
        self.temps = set(temp_leftovers(lib))


# ---- The checks after a crash ----

def check_name_derived(cli, lib, record, method):
    """The strokes, word count and phonetic code stored with a name are those of that name."""
    facts = dict(line.split(": ", 1) for line in cli.ok(lib, "text", record[NAME]).splitlines()
                 if ": " in line)
    phonetic = facts.get("kana") if record[SONG_CLASS] == "6" else facts.get("phonetic-%s" % method)
    problems = []
    for field, want in ((STROKES, facts.get("strokes")), (WORDS, facts.get("stored-words")),
                        (PINGYING, phonetic)):
        if record[field] != want:
            problems.append("song %s '%s': %s is '%s', the name gives '%s'"
                            % (record[0], record[NAME], FIELDS[field], record[field], want))
    return problems


def check_library(cli, lib, before, reference, method, renamed, kind=None):
    """What is wrong with the library after a crash, as the next start-up finds it. before and
    reference: the library before the command and after a whole run of it; renamed: numbers
    of the songs the command renames. kind: None, "renumber" for a command that deletes songs
    (the last song takes a deleted song's number, so songs are matched by their fields, not
    their numbers), "marks" for a command that marks a name without deriving its counts again
    (特刪 puts an X in front), or "folder" for a folder-form move (each media file in the
    library or in the folder form)."""
    try:
        opened = cli.run(lib, "open")
        if opened.returncode != 0:
            why = (opened.stderr.strip().splitlines() or ["no message"])[0]
            return ["the library does not open (exit %s): %s" % (opened.returncode, why)]
        problems = ["temporary file left after the start-up: %s" % name
                    for name in temp_leftovers(lib) if name not in before.temps]
        records = dump(cli, lib)
        after = {}
        for r in records:
            after.setdefault(r[0], r)
        if kind == "renumber":
            songs = check_renumbered(lib, records, before, reference)
        elif kind == "folder":
            songs = (check_songs(cli, lib, after, before, reference, method, renamed) +
                     check_folder_form(lib, after, before))
        else:
            songs = (check_songs(cli, lib, after, before, reference, method, renamed,
                                 derive=kind != "marks") +
                     check_media(lib, after, before, reference))
        return (problems + check_numbers(lib, records) + songs +
                check_left(lib) +
                check_lists(cli, lib) +
                check_zr(lib, before, reference))
    except CliFailed as e:
        return [str(e)]


def check_numbers(lib, records):
    problems = []
    size = os.path.getsize(os.path.join(lib, "song.qj2"))
    if size % RECORD_STRIDE:
        problems.append("song.qj2 is %d bytes, not whole lines" % size)
    numbers = [r[0] for r in records]
    if numbers != ["%03d%02d" % (1 + i // 80, 1 + i % 80) for i in range(len(records))]:
        twice = sorted({n for n in numbers if numbers.count(n) > 1})
        problems.append("song numbers not dense from 00101: %s%s"
                        % (" ".join(numbers[:12]), "; twice: " + " ".join(twice) if twice else ""))
    return problems


def mixed_record(new, old, ref):
    """Which fields of a record are as before, as after the command, or neither."""
    def fields(test):
        return ", ".join(FIELDS[i] for i in range(len(FIELDS)) if test(i))
    parts = [("changed to no expected value", fields(lambda i: new[i] not in (old[i], ref[i]))),
             ("as after", fields(lambda i: new[i] == ref[i] != old[i])),
             ("still as before", fields(lambda i: new[i] == old[i] != ref[i]))]
    return "; ".join("%s: %s" % (what, names) for what, names in parts if names)


def check_left(lib):
    return (["%s is left after the start-up" % name for name in LEFT_WHILE_RUNNING
             if os.path.exists(os.path.join(lib, name))] +
            ["a note of moves was set aside as not fitting the library: %s" % name
             for name in sorted(os.listdir(lib)) if SET_ASIDE.match(name)])


FOLDER_FORM = "folder-form"


def check_folder_form(lib, after, before):
    """A folder-form move: every media file of before is in the library under its song's number
    or in the folder form, once; none lost, none twice, and none in the library under another
    song's number."""
    problems = []
    home = media(lib)
    for number in sorted(home):
        if number not in after:
            problems.append("media file(s) of no song: %s" % ", ".join(n for n, _ in home[number]))
        elif len(home[number]) > 1:
            problems.append("song %s has %d media files" % (number, len(home[number])))
    outside = folder_form(lib)
    have = sorted([d for files in home.values() for _, d in files] + outside)
    want = sorted([d for files in before.media.values() for _, d in files] + before.folder)
    if have != want:
        problems.append("the media files are not those of before, once each: %d in the library "
                        "and %d in the folder form for %d of before"
                        % (len(have) - len(outside), len(outside), len(want)))
    for number, files in home.items():
        was = {d for _, d in before.media.get(number, [])}
        if number in after and was and files[0][1] not in was:
            problems.append("song %s: media file %s holds the bytes of another song"
                            % (number, files[0][0]))
    return problems


def check_renumbered(lib, records, before, reference):
    """Songs matched by their fields: none lost that the command keeps, none twice, none that
    was not there before; each song's one media file in its folder under its number, with the
    bytes and the level characters of its file of before."""
    problems = []
    def identity(r):
        return tuple(r[1:])
    known = {}
    for number, r in before.records.items():
        known.setdefault(identity(r), []).append(number)
    have = {}
    for r in records:
        have[identity(r)] = have.get(identity(r), 0) + 1
    for ident, count in have.items():
        if ident not in known:
            problems.append("song '%s' is none of the songs of before" % ident[0])
        elif count > len(known[ident]):
            problems.append("song '%s' is there %d times" % (ident[0], count))
    for r in reference.records.values():
        if identity(r) not in have:
            problems.append("song '%s' lost" % r[NAME])
    files = media(lib)
    numbers = {r[0] for r in records}
    for number in sorted(set(files) - numbers):
        problems.append("media file(s) of no song: %s" % ", ".join(n for n, _ in files[number]))
    for r in records:
        number = r[0]
        got = files.get(number, [])
        if len(got) != 1:
            problems.append("song %s has %d media files: %s"
                            % (number, len(got), ", ".join(n for n, _ in got)))
            continue
        name, digest = got[0]
        if not name.startswith(number[:3] + "/"):
            problems.append("song %s's media file is outside %s/" % (number, number[:3]))
        was = [before.media.get(n, [("", "")])[0] for n in known.get(identity(r), [])]
        if was and all(digest != d for _, d in was):
            problems.append("song %s: media file %s holds the bytes of another song" % (number, name))
        if was and all(name.split("/")[-1][5:] != n.split("/")[-1][5:] for n, _ in was):
            problems.append("song %s: media file %s lost its level characters (%s)"
                            % (number, name, " or ".join(n for n, _ in was)))
    return problems


def check_songs(cli, lib, after, before, reference, method, renamed, derive=True):
    """No song lost, each record as before or as the command leaves it, added songs whole."""
    problems = []
    for number, old in before.records.items():
        new = after.get(number)
        if new is None:
            problems.append("song %s '%s' lost" % (number, old[NAME]))
            continue
        ref = reference.records.get(number, old)
        if new not in (old, ref):
            problems.append("song %s: record neither as before nor as the command leaves it: %s"
                            % (number, mixed_record(new, old, ref)))
        if derive and (number in renamed or new[NAME] != old[NAME]):
            problems += check_name_derived(cli, lib, new, method)
    for number, new in after.items():
        if number in before.records:
            continue
        ref = reference.records.get(number)
        if ref is None:
            problems.append("song %s '%s' appeared, the command adds no such song"
                            % (number, new[NAME]))
        elif new != ref:
            problems.append("added song %s '%s' differs from a whole run's: %s"
                            % (number, new[NAME], mixed_record(new, ref, ref)))
    return problems


def check_media(lib, after, before, reference):
    """One complete media file per song, in its folder, under a name of before or after, and
    no file of a song number that has no song."""
    problems = []
    files = media(lib)
    for number in sorted(set(files) | set(after)):
        have = files.get(number, [])
        if number not in after:
            problems.append("media file(s) of no song: %s" % ", ".join(n for n, _ in have))
            continue
        if not have:
            problems.append("song %s has no media file" % number)
            continue
        if len(have) > 1:
            problems.append("song %s has %d media files: %s"
                            % (number, len(have), ", ".join(n for n, _ in have)))
        if not all(n.startswith(number[:3] + "/") for n, _ in have):
            problems.append("song %s's media file is outside %s/" % (number, number[:3]))
        known = before.media.get(number, []) + reference.media.get(number, [])
        digests = {h for _, h in known}
        names = {n for n, _ in known}
        for name, digest in have:
            if digests and digest not in digests:
                problems.append("media file %s is not complete (its bytes are those of no "
                                "whole file)" % name)
            if names and name not in names:
                problems.append("media file %s: a name neither as before nor as the command "
                                "leaves it (%s)" % (name, " or ".join(sorted(names))))
        # The volume and channel that the catalogue holds are those that the file name carries.
        pairs = {(tuple(state.records[number][VOLUME:CHANNEL + 1]), state.media[number][0][0])
                 for state in (before, reference)
                 if number in state.records and number in state.media}
        shown = tuple(after[number][VOLUME:CHANNEL + 1])
        if len(have) == 1 and pairs and (shown, have[0][0]) not in pairs:
            problems.append("song %s: volume/channel '%s' in the catalogue but media file %s"
                            % (number, "/".join(shown), have[0][0]))
    return problems


def check_zr(lib, before, reference):
    """No half-written file of the ZR index, and never a data file beside index files that do
    not belong to it."""
    now = zr_index(lib)
    problems = ["000/%s: a temporary file of the ZR index is left" % path
                for path in sorted(now) if TEMP_NAME.search(os.path.basename(path))]
    if "okdata.zrx" in now:
        if now not in (before.zr, reference.zr):
            mixed = sorted(p for p in set(now) | set(before.zr) | set(reference.zr)
                           if now.get(p) != reference.zr.get(p))
            problems.append("the ZR index is neither that of before nor that of after: %s"
                            % ", ".join(mixed[:8]))
    else:
        for path, digest in sorted(now.items()):
            if digest not in (before.zr.get(path), reference.zr.get(path)):
                problems.append("000/%s is half-written (its bytes are those of no whole index)"
                                % path)
    return problems


def check_lists(cli, lib):
    """The list files that the start-up left are those that a rebuild from scratch makes."""
    problems = []
    rebuilt = lib + "-rebuilt"
    shutil.rmtree(rebuilt, ignore_errors=True)
    shutil.copytree(lib, rebuilt, symlinks=True)
    for name in os.listdir(os.path.join(rebuilt, "000")):
        path = os.path.join(rebuilt, "000", name)
        if os.path.isfile(path) and name not in FIRST_START_FILES:
            os.unlink(path)
    r = cli.run(rebuilt, "open")
    if r.returncode != 0:
        problems.append("a rebuild of the lists does not open (exit %s)" % r.returncode)
    else:
        mine = {k: v for k, v in list_files(lib).items()
                if not TEMP_NAME.search(k) and k not in ZR_FILES and k not in OPERATOR_FILES}
        fresh = {k: v for k, v in list_files(rebuilt).items()
                 if k not in ZR_FILES and k not in OPERATOR_FILES}
        for name in sorted(set(mine) | set(fresh)):
            if name not in fresh:
                problems.append("000/%s is left, a rebuild makes no such file" % name)
            elif name not in mine:
                problems.append("000/%s is missing" % name)
            elif mine[name] != fresh[name]:
                problems.append("000/%s differs from a rebuild" % name)
    shutil.rmtree(rebuilt, ignore_errors=True)
    return problems


# ---- Tracing and killing ----

CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)$")


def traced_calls(trace_path):
    """The calls of a strace -f -y log in order: (name, ordinal of that name, arguments).

    strace counts the calls to inject into per thread, so the ordinal is that of the call among
    its own thread's calls of that name (the start-up writes lists on a second thread)."""
    calls = []
    seen = {}
    with open(trace_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = CALL.match(line)
            if not m or m.group(2) not in TRACED:
                continue
            name = m.group(2)
            key = (m.group(1), name)
            seen[key] = seen.get(key, 0) + 1
            calls.append((name, seen[key], m.group(3)))
    return calls


def readable(text):
    """strace's text with its octal escapes of non-ASCII bytes read back as UTF-8."""
    raw = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), text)
    try:
        return raw.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return text


def describe(call, lib):
    """The call with its paths relative to the library and the data it writes left out."""
    name, ordinal, args = call
    args = readable(args).replace(lib + "/", "").replace(os.path.dirname(lib) + "/", "")
    if name in ("write", "pwrite64"):
        args = re.sub(r'^([^,]*, )"(?:[^"\\]|\\.)*"(\.\.\.)?', r'\1…', args)
    return "%s #%d: %s(%s" % (name, ordinal, name, args[:150])


def strace_options(trace, inject=None):
    options = ["-f", "-qq", "-y", "-s", "8", "-o", trace, "-e", "trace=" + ",".join(TRACED)]
    if inject:
        options += ["-e", "inject=%s:signal=SIGKILL:when=%d" % inject]
    return options


def touches_library(call, lib):
    if call[0] == "openat" and "O_CREAT" not in call[2]:
        return False
    return lib in call[2]


def choose_points(candidates, seed, budget):
    if len(candidates) <= budget:
        return list(range(len(candidates)))
    # A small budget (the sample) shares itself out the same way: a first, a spread, a random.
    first = min(FIRST_POINTS, max(1, budget // 3))
    randoms = min(RANDOM_POINTS, max(0, budget // 3))
    chosen = set(range(first))
    spread = budget - first - randoms
    for k in range(spread):
        chosen.add(first + (len(candidates) - 1 - first) * (k + 1) // spread)
    rng = random.Random(seed)
    rest = [i for i in range(len(candidates)) if i not in chosen]
    chosen.update(rng.sample(rest, min(budget - len(chosen), len(rest))))
    return sorted(chosen)


# ---- The library and the commands ----

def make_sources(data, work):
    """A media file for add, a folder tree of three songs for add-batch under format 5, a
    folder tree of GENERATED_SONGS songs of distinct bytes that fills the library beyond one
    numbered directory, and a 其他 list of two songs with their media files beside it."""
    demo = os.path.join(data, "demo")
    one = os.path.join(demo, "folders", "國語", "女", "鄧麗君", "甜蜜蜜.mpg")
    other = os.path.join(demo, "folders", "日語", "女", "美空雲雀", "川の流れのように.mpg")
    single = os.path.join(work, "src", "single.mpg")
    os.makedirs(os.path.dirname(single))
    shutil.copyfile(other, single)
    batch = os.path.join(work, "src", "batch")
    for path, source in ((("國語", "男", "張學友", "吻別.mpg"), one),
                         (("國語", "男", "張學友", "一千個傷心的理由.mpg"), other),
                         (("台語", "女", "江蕙", "家後.mpg"), one)):
        target = os.path.join(batch, *path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
    many = os.path.join(work, "src", "many")
    singers = (("國語", "男", "張學友"), ("國語", "女", "鄧麗君"), ("台語", "女", "江蕙"))
    for i in range(GENERATED_SONGS):
        target = os.path.join(many, *singers[i % 3], "情歌%02d.mpg" % i)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(b"\x00\x00\x01\xba" + (b"song %02d " % i) * 400)
    other_list = os.path.join(work, "src", "otherlist", "list.txt")
    os.makedirs(os.path.dirname(other_list))
    lines = []
    for number, name, singer in (("71001", "other one", "someone"), ("71002", "other two", "a&b")):
        with open(os.path.join(os.path.dirname(other_list), number + ".mpg"), "wb") as f:
            f.write(b"\x00\x00\x01\xba other " + number.encode("ascii") * 300)
        lines.append("%-6sF %-31s  %-20s T   \r\n" % (number, name, singer))
    with open(other_list, "wb") as f:
        f.write("".join(lines).encode("ascii"))
    return single, batch, many, other_list


def make_library(cli, data, path, many):
    demo = os.path.join(data, "demo")
    cli.ok(path, "init")
    cli.ok(path, "--yes", "--format", "5", "add-batch", os.path.join(demo, "folders"))
    cli.ok(path, "--yes", "--format", "1", "add-batch",
           os.path.join(demo, "files", "月亮代表我的心_鄧麗君_女_國語.mpg"))
    cli.ok(path, "--yes", "--format", "0", "add-batch",
           os.path.join(demo, "files", "美空雲雀-悲しい酒.mpg"))
    cli.ok(path, "--yes", "--format", "5", "add-batch", many)
    songs = len(dump(cli, path))
    if songs <= 80:
        raise CliFailed("the library holds %d songs, not enough for two directories" % songs)
    # A ZR index of before that the export must replace: the volume of a song changes its
    # data line, a selected song adds a play list.
    cli.ok(path, "zr-export")
    cli.ok(path, "set", "00101", "音量", "3")
    # One song selected, so that clearing the selection has something to write.
    cli.ok(path, "toggle", "00102", "選擇")
    # The placeholder picture of a specially deleted song, and a file of no song in 001 that a
    # reorganisation leaves where it is.
    with open(os.path.join(path, "000", "000.jpg"), "wb") as f:
        f.write(b"\xff\xd8 picture")
    with open(os.path.join(path, "001", "readme.txt"), "wb") as f:
        f.write(b"not a song")


def make_other_library(cli, batch, path):
    """Another library, of the three songs of the batch folder, for the import; and the
    統一/JETKTV list of that folder, for import-jetktv."""
    cli.ok(path, "init")
    cli.ok(path, "--yes", "--format", "5", "add-batch", batch)
    cli.ok(path, "--yes", "--format", "5", "jetktv-from-folder", batch)
    return os.path.join(path, "song.qj2"), os.path.join(path, "JETKTV.txt")


def folder_form_made(cli, lib):
    """The library's media files moved out into its folder form, for the restore."""
    cli.ok(lib, "--yes", "folder-library", "make", os.path.join(lib, FOLDER_FORM))


def doctor_faults(cli, lib):
    """Faults that doctor --repair mends, on an index exported after the last change: a list
    file gone, a temporary file left, a file of no song, a media file whose name tells another
    volume and channel than the catalogue."""
    cli.ok(lib, "zr-export")
    os.remove(os.path.join(lib, "000", "M2.txt"))
    folder = os.path.join(lib, "001")
    with open(os.path.join(folder, ".songdisk-tmp.left"), "wb") as f:
        f.write(b"half")
    with open(os.path.join(folder, "extra.mpg"), "wb") as f:
        f.write(b"of no song")
    name = min(n for n in os.listdir(folder) if n.startswith("00102"))
    os.rename(os.path.join(folder, name),
              os.path.join(folder, "00102F1" + os.path.splitext(name)[1]))


def start_servers(data, work):
    """The servers of cloud sync: an FTP server holding the library's cloud song book and a
    web server for the probe, both of the online tests, on 127.0.0.1 and free ports."""
    script = os.path.join(data, "..", "tests", "online", "test_servers.py")
    ftp_root = os.path.join(work, "ftp")
    os.makedirs(ftp_root)
    routes = os.path.join(work, "routes.json")
    with open(routes, "w") as f:
        f.write("{}")
    servers, ports = [], []
    for args in (["ftp", ftp_root, "ok"], ["http", routes]):
        p = subprocess.Popen(["/usr/bin/python3", script, *args], stdout=subprocess.PIPE, text=True)
        servers.append(p)
        ports.append(int(p.stdout.readline() or 0))
    return servers, ports, ftp_root


def prepare_cloud(cli, lib, ports, ftp_root):
    """Switches the cloud song book on and puts on the server a book that turns over the
    favourite mark of every other song whose name code page 950 holds."""
    with open(os.path.join(lib, "setting.ini"), "ab") as f:
        f.write(("\r\n[Online]\r\nPrimary=127.0.0.1:%d\r\nFtpHost=127.0.0.1:%d\r\n"
                 "FtpUser=user\r\nFtpPassword=12345\r\nInstallationId=CRASH\r\n"
                 % (ports[1], ports[0])).encode("ascii"))
    cli.ok(lib, "page", "cloud", "set", "Enable=yes", "Password=abc")
    lines = []
    for i, fields in enumerate(dump(cli, lib)):
        favourite = "0" if (fields[FIELDS.index("FavouriteMark")].strip() == "*") == (i % 2 == 0) else "*"
        try:
            name = fields[NAME].rstrip(" ").encode("cp950")
        except UnicodeEncodeError:
            continue
        lines.append(fields[0].encode("ascii") + b"##" + name + b"##s##1##1##0##0##" +
                     favourite.encode("ascii") + b"\r\n")
    with open(os.path.join(ftp_root, "CRASH.txt"), "wb") as f:
        f.write(b"".join(lines))


def commands(single, batch, other="LIST", lib="LIB", jet="LIST", other_list="LIST", last="LAST"):
    """(name, arguments, numbers of songs renamed[, kind of check_library[, crash points
    [, faults put into the library first]]])."""
    return [
        ("add", ["--yes", "add", single, "--name", "新歌", "--singer", "新歌手",
                 "--singer-class", "2", "--class", "1"], set()),
        ("add-batch", ["--yes", "--format", "5", "add-batch", batch], set()),
        ("set 歌名", ["set", "00103", "歌名", "愛你一萬年"], {"00103"}),
        ("set 歌曲種類", ["set", "00101", "歌曲種類", "台語"], set()),
        ("set 音量", ["set", "00104", "音量", "12"], set()),
        ("toggle 新進", ["toggle", "00101", "新進"], set()),
        ("toggle 選擇", ["toggle", "00103", "選擇"], set()),
        ("select invert", ["select", "invert"], set()),
        ("select clear", ["select", "clear"], set()),
        ("zr-export", ["zr-export"], set()),
        ("delete middle", ["--yes", "delete", "00102"], set(), "renumber"),
        ("delete last", ["--yes", "delete", last], set(), "renumber",
         POINTS_PER_MOVING_COMMAND),
        ("delete-marked", ["--yes", "delete-marked", "00101", "00103"], set(), "renumber",
         POINTS_PER_MOVING_COMMAND),
        ("special-delete", ["--yes", "special-delete", "00103"], set(), "marks",
         POINTS_PER_MOVING_COMMAND),
        ("replace", ["--yes", "replace", "00101", single], set(), None,
         POINTS_PER_MOVING_COMMAND),
        ("reorganise 001", ["--yes", "reorganise", os.path.join(lib, "001")], set(), None,
         POINTS_PER_MOVING_COMMAND),
        ("reorganise library", ["--yes", "reorganise", lib], set(), None,
         POINTS_PER_MOVING_COMMAND),
        ("import", ["import", other], set()),
        ("import-jetktv", ["--yes", "import-jetktv", jet], set()),
        ("import-other", ["--yes", "import-other", other_list], set()),
        ("folder-library make", ["--yes", "folder-library", "make", os.path.join(lib, FOLDER_FORM)],
         set(), "folder", POINTS_PER_MOVING_COMMAND),
        ("folder-library restore",
         ["--yes", "folder-library", "restore", os.path.join(lib, FOLDER_FORM)], set(), "folder",
         POINTS_PER_MOVING_COMMAND, folder_form_made),
        ("reset-volume", ["--yes", "reset-volume"], set()),
        ("clear-new", ["--yes", "clear-new"], set()),
        ("regen-phonetic", ["--yes", "regen-phonetic"], set()),
        ("page menu-3", ["page", "menu-3", "set", "Edit3_1=新歌星", "Edit3_56=長歌"], set()),
        ("doctor --repair", ["doctor", "--repair"], set(), None, POINTS_PER_MOVING_COMMAND,
         doctor_faults),
        ("cloud sync", ["cloud", "sync"], set()),
    ]


def fresh_copy(prepared, lib):
    shutil.rmtree(lib, ignore_errors=True)
    shutil.copytree(prepared, lib, symlinks=True)


def leaves_a_note(lib):
    """True when a kill left a change for the next start-up to finish."""
    return any(os.path.exists(os.path.join(lib, name))
               for name in LEFT_WHILE_RUNNING + ["songdisk.journal"])


def kill_recovery(cli, lib, work, rng):
    """Kills the next start-up at one of its first file changes, where it finishes what the
    killed command left (a copy of the library shows them first). The call killed at, or None
    when the start-up makes no file change there."""
    probe = lib + "-probe"
    shutil.rmtree(probe, ignore_errors=True)
    shutil.copytree(lib, probe, symlinks=True)
    # A note names whole paths (the folder form inside the library): the copy's note names the
    # copy's, so that its start-up moves nothing of the library's.
    note = os.path.join(probe, "songdisk-moves.journal")
    if os.path.isfile(note):
        with open(note, "rb") as f:
            text = f.read()
        with open(note, "wb") as f:
            f.write(text.replace((lib + "/").encode(), (probe + "/").encode()))
    trace = os.path.join(work, "trace-open")
    cli.run(probe, "open", strace=strace_options(trace))
    calls = [c for c in traced_calls(trace) if c[0] in INJECTED and touches_library(c, probe)]
    shutil.rmtree(probe, ignore_errors=True)
    if not calls:
        return None
    # The recovery comes before the lists are written: the first third of the start-up.
    call = rng.choice(calls[:max(3, len(calls) // 3)])
    cli.run(lib, "open", strace=strace_options(trace, inject=(call[0], call[1])))
    return call


def timed_kill(cli, lib, command, delay):
    """Runs the command and kills it after delay seconds; True when it was still running."""
    p = subprocess.Popen([cli.path, "--library", lib, *command], stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        p.wait(timeout=delay)
        return False
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("cli")
    parser.add_argument("data")
    parser.add_argument("--only", choices=[c[0] for c in commands("FILE", "DIR")],
                        help="run only this command")
    parser.add_argument("--long", action="store_true",
                        help="the long sweep instead of the sample")
    parser.add_argument("--points", type=int, help="crash points per command at most")
    parser.add_argument("--recovery-kills", type=int,
                        help="points a command after which the next start-up is killed too")
    parser.add_argument("--timed-kills", type=int, help="kills at random moments a command")
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    if args.points is None:
        args.points = POINTS_PER_COMMAND if args.long else SAMPLE_POINTS
    if args.recovery_kills is None:
        args.recovery_kills = LONG_RECOVERY_KILLS if args.long else SAMPLE_RECOVERY_KILLS
    if args.timed_kills is None:
        args.timed_kills = LONG_TIMED_KILLS if args.long else SAMPLE_TIMED_KILLS
    if shutil.which("strace") is None:
        print("strace is missing (apt-get install strace)")
        return 1
    cli = Cli(os.path.abspath(args.cli))
    work = tempfile.mkdtemp(prefix="songdisk-crash-")
    servers = []
    try:
        servers, ports, ftp_root = start_servers(os.path.abspath(args.data), work)
        return run_all(cli, os.path.abspath(args.data), work, args, (ports, ftp_root))
    except CliFailed as e:
        print("cannot prepare the library:", e)
        return 1
    finally:
        for server in servers:
            server.kill()
            server.wait()
        if args.keep:
            print("work directory kept:", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


def run_all(cli, data, work, args, cloud):
    single, batch, many, other_list = make_sources(data, work)
    other, jet = make_other_library(cli, batch, os.path.join(work, "src", "other"))
    prepared = os.path.join(work, "prepared")
    make_library(cli, data, prepared, many)
    last = dump(cli, prepared)[-1][0]
    prepare_cloud(cli, prepared, *cloud)
    method = re.search(r"^Basic Setting/PingYing=(\d)", cli.ok(prepared, "settings"), re.M).group(1)
    prepared_state = State(cli, prepared)
    lib = os.path.join(work, "lib")
    trace = os.path.join(work, "trace")

    tried = failed = 0
    for index, entry in enumerate(commands(single, batch, other=other, lib=lib, jet=jet,
                                           other_list=other_list, last=last)):
        title, command, renamed = entry[:3]
        kind = entry[3] if len(entry) > 3 else None
        budget = min(args.points, entry[4]) if len(entry) > 4 else args.points
        faults = entry[5] if len(entry) > 5 else None
        if args.only and title != args.only:
            continue
        # The library the command starts from: the prepared one, or a copy with its faults.
        source, before = prepared, prepared_state
        if faults:
            source = os.path.join(work, "prepared-%d" % index)
            fresh_copy(prepared, source)
            faults(cli, source)
            before = State(cli, source)
        # A whole run: the calls of the command, and the library as it leaves it; and how long
        # it takes without strace, for the timed kills.
        fresh_copy(source, lib)
        started = time.monotonic()
        cli.run(lib, *command)
        duration = time.monotonic() - started
        fresh_copy(source, lib)
        r = cli.run(lib, *command, strace=strace_options(trace))
        if r.returncode != 0:
            print("%s: the command fails without a crash (exit %s): %s"
                  % (title, r.returncode, r.stderr.strip()))
            failed += 1
            continue
        calls = traced_calls(trace)
        try:
            reference = State(cli, lib)
        except CliFailed as e:
            print("%s: %s" % (title, e))
            failed += 1
            continue
        problems = check_library(cli, lib, before, reference, method, renamed, kind=kind)
        if problems:
            print("%s: a whole run already leaves a library that fails the checks:" % title)
            for p in problems:
                print("    " + p)
            failed += 1
            continue
        candidates = [c for c in calls if c[0] in INJECTED and touches_library(c, lib)]
        points = choose_points(candidates, seed=1000 + index, budget=budget)
        failures = []
        unkilled = []
        rng = random.Random(2000 + index)
        recoveries = 0
        moving = len(entry) > 4 or kind is not None
        recovery_kills = args.recovery_kills if args.long or moving else 0
        timed_kills = args.timed_kills if args.long or moving else 0
        for p in points:
            call = candidates[p]
            fresh_copy(source, lib)
            r = cli.run(lib, *command, strace=strace_options(trace, inject=(call[0], call[1])))
            tried += 1
            where = describe(call, lib)
            if recoveries < recovery_kills and leaves_a_note(lib):
                second = kill_recovery(cli, lib, work, rng)
                if second:
                    recoveries += 1
                    tried += 1
                    where += ", then the next start-up at " + describe(second, lib)
            problems = check_library(cli, lib, before, reference, method, renamed, kind)
            if r.returncode not in (-9, 137):
                # The run took another path than the whole run (the checks still hold).
                unkilled.append("%s (exit %s)" % (describe(call, lib).split(":")[0],
                                                  r.returncode))
            if problems:
                failures.append((where, problems))
        timed = 0
        for k in range(timed_kills):
            delay = rng.uniform(0, duration)
            fresh_copy(source, lib)
            if not timed_kill(cli, lib, command, delay):
                continue
            timed += 1
            tried += 1
            problems = check_library(cli, lib, before, reference, method, renamed, kind)
            if problems:
                failures.append(("%.2f s of %.2f s" % (delay, duration), problems))
        failed += len(failures)
        print("%s: %d crash points of %d file-changing calls, %d of them with the next start-up "
              "killed too, %d timed kills; %d failed"
              % (title, len(points), len(candidates), recoveries, timed, len(failures)))
        for where, problems in failures:
            print("  killed at %s" % where)
            for p in problems:
                print("    " + p)
        if unkilled:
            print("  not killed, the call was not reached: %s" % ", ".join(unkilled))
        sys.stdout.flush()
    print("crash points: %d tried, %d failed" % (tried, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
