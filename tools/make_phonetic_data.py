#!/usr/bin/env python3
"""Makes the phonetic and kana data that songdisk ships, from the Unicode Han database.

Writes:
  data/singer.bin          The default singer database that `songdisk-cli init` copies into a
                           new library: an empty singer part, the separator line of 33 "#", then
                           one phonetic line per Big5 character with a Mandarin reading. A line is
                           nine decimal digits: the ASCII code of the zhuyin keyboard key of the
                           first zhuyin symbol of the reading, the character's second byte, its
                           first byte (three digits each). Lines in Big5 order, ended by CR LF.
                           Characters whose reading starts with a symbol that has no key (ㄝ, ㄟ)
                           get no line.
  src/text/kana_data.inc   The built-in kanji and kana data, as the elements of a C++ array of
                           Big5 lines in the Zr50.bin line format: pairs of a kana line (the
                           hiragana of the group) and a kanji line (the kanji whose Japanese
                           reading begins with that kana, at most 100 a line, in Big5 order),
                           groups in the order of the kana list; then "****"; then the 142 kana
                           lines "kana romanisation", hiragana before katakana for each syllable.

From (Debian package unicode-data, plain or bz2-compressed):
  Unihan_OtherMappings.txt  kBigFive: the Big5 code of a character.
  Unihan_Readings.txt       kMandarin: its reading in pinyin; of two values the second is the
                            Traditional Chinese (Taiwan) one. kJapaneseKun / kJapaneseOn: its
                            Japanese readings in romaji; the first kun reading is used, else the
                            first on reading.
A compatibility ideograph without a reading of its own takes that of its canonical equivalent.

Re-run (the output depends only on the Unihan files, so it is reproducible):
  apt-get install unicode-data
  python3 tools/make_phonetic_data.py [--unicode-dir /usr/share/unicode]
and commit the two files it writes.
"""

import argparse
import bz2
import os
import string
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The zhuyin keyboard: symbol -> key (ㄝ and ㄟ have no key).
ZHUYIN_KEYS = {
    "ㄅ": "1", "ㄆ": "q", "ㄇ": "a", "ㄈ": "z", "ㄉ": "2", "ㄊ": "w", "ㄋ": "s", "ㄌ": "x",
    "ㄍ": "e", "ㄎ": "d", "ㄏ": "c", "ㄐ": "r", "ㄑ": "f", "ㄒ": "v", "ㄓ": "5", "ㄔ": "t",
    "ㄕ": "g", "ㄖ": "b", "ㄗ": "y", "ㄘ": "h", "ㄙ": "n", "ㄚ": "8", "ㄛ": "i", "ㄜ": "k",
    "ㄞ": "9", "ㄠ": "l", "ㄡ": ".", "ㄢ": "0", "ㄣ": "p", "ㄤ": ";", "ㄦ": "-", "ㄧ": "u",
    "ㄨ": "j", "ㄩ": "m", "ㄥ": "/",
}

PINYIN_INITIALS = [
    ("zh", "ㄓ"), ("ch", "ㄔ"), ("sh", "ㄕ"),
    ("b", "ㄅ"), ("p", "ㄆ"), ("m", "ㄇ"), ("f", "ㄈ"), ("d", "ㄉ"), ("t", "ㄊ"), ("n", "ㄋ"),
    ("l", "ㄌ"), ("g", "ㄍ"), ("k", "ㄎ"), ("h", "ㄏ"), ("j", "ㄐ"), ("q", "ㄑ"), ("x", "ㄒ"),
    ("r", "ㄖ"), ("z", "ㄗ"), ("c", "ㄘ"), ("s", "ㄙ"),
]

# Finals of syllables without an initial; the longest match wins.
PINYIN_BARE_FINALS = [
    ("ang", "ㄤ"), ("eng", "ㄥ"), ("ai", "ㄞ"), ("ao", "ㄠ"), ("an", "ㄢ"), ("ou", "ㄡ"),
    ("ei", "ㄟ"), ("en", "ㄣ"), ("er", "ㄦ"), ("a", "ㄚ"), ("o", "ㄛ"), ("e", "ㄜ"), ("ê", "ㄝ"),
]

# Combining tone marks; the circumflex of ê and the diaeresis of ü are letters, not tones.
TONE_MARKS = {"\u0300", "\u0301", "\u0304", "\u030c"}

# The 142 kana in list order with their romanisations: hiragana, then katakana, per syllable.
KANA_ROWS = [
    ("あいうえお", "A I U E O"), ("かきくけこ", "Ka Ki Ku Ke Ko"),
    ("さしすせそ", "Sa Shi Su Se So"), ("たちつてと", "Ta Chi Tsu Te To"),
    ("なにぬねの", "Na Ni Nu Ne No"), ("はひふへほ", "Ha Hi Hu He Ho"),
    ("まみむめも", "Ma Mi Mu Me Mo"), ("やゆよ", "Ya Yu Yo"), ("らりるれろ", "Ra Ri Ru Re Ro"),
    ("わをん", "Wa Wo N"), ("がぎぐげご", "Ga Gi Gu Ge Go"), ("ざじずぜぞ", "Za Ji Zu Ze Zo"),
    ("だぢづでど", "Da Di Du De Do"), ("ばびぶべぼ", "Ba Bi Bu Be Bo"),
    ("ぱぴぷぺぽ", "Pa Pi Pu Pe Po"),
]

# Romaji (as Unihan writes Japanese readings: Hepburn, here and there Kunrei) -> the first kana,
# longest prefix first.
ROMAJI_KANA = {
    "a": "あ", "i": "い", "u": "う", "e": "え", "o": "お",
    "ka": "か", "ki": "き", "ku": "く", "ke": "け", "ko": "こ", "ky": "き",
    "sa": "さ", "shi": "し", "su": "す", "se": "せ", "so": "そ", "sh": "し",
    "ta": "た", "chi": "ち", "tsu": "つ", "te": "て", "to": "と", "ch": "ち",
    "na": "な", "ni": "に", "nu": "ぬ", "ne": "ね", "no": "の", "ny": "に",
    "ha": "は", "hi": "ひ", "fu": "ふ", "he": "へ", "ho": "ほ", "hy": "ひ", "f": "ふ",
    "ma": "ま", "mi": "み", "mu": "む", "me": "め", "mo": "も", "my": "み",
    "ya": "や", "yu": "ゆ", "yo": "よ",
    "ra": "ら", "ri": "り", "ru": "る", "re": "れ", "ro": "ろ", "ry": "り",
    "wa": "わ", "wo": "を", "n": "ん",
    "ga": "が", "gi": "ぎ", "gu": "ぐ", "ge": "げ", "go": "ご", "gy": "ぎ",
    "za": "ざ", "ji": "じ", "zu": "ず", "ze": "ぜ", "zo": "ぞ", "j": "じ",
    "da": "だ", "de": "で", "do": "ど",
    "ba": "ば", "bi": "び", "bu": "ぶ", "be": "べ", "bo": "ぼ", "by": "び",
    "pa": "ぱ", "pi": "ぴ", "pu": "ぷ", "pe": "ぺ", "po": "ぽ", "py": "ぴ",
    "si": "し", "sy": "し", "ti": "ち", "ty": "ち", "tu": "つ", "hu": "ふ", "zi": "じ", "zy": "じ",
    "di": "ぢ", "dy": "ぢ", "du": "づ",
}

KANJI_PER_LINE = 100


def open_unihan(directory, name):
    plain = os.path.join(directory, name)
    if os.path.exists(plain):
        return open(plain, "rt", encoding="utf-8")
    packed = plain + ".bz2"
    if os.path.exists(packed):
        return bz2.open(packed, "rt", encoding="utf-8")
    sys.exit(f"{plain}(.bz2) not found; install the package unicode-data or pass --unicode-dir")


def read_fields(directory, name, wanted):
    """{code point: {field: value}} for the wanted fields of one Unihan file."""
    table = {}
    with open_unihan(directory, name) as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in wanted:
                table.setdefault(int(code[2:], 16), {})[field] = value
    return table


def reading_of(readings, code, field):
    own = readings.get(code, {}).get(field)
    if own is None:
        canonical = unicodedata.normalize("NFC", chr(code))
        if canonical != chr(code):
            own = readings.get(ord(canonical), {}).get(field)
    return own


def first_zhuyin(pinyin):
    """The first zhuyin symbol of a pinyin syllable with tone marks."""
    letters = "".join(c for c in unicodedata.normalize("NFD", pinyin.lower())
                      if c not in TONE_MARKS)
    s = unicodedata.normalize("NFC", letters)
    if s.startswith("y"):
        return "ㄩ" if s.startswith(("yu", "yong")) else "ㄧ"
    if s.startswith("w"):
        return "ㄨ"
    for initial, symbol in PINYIN_INITIALS:
        if s.startswith(initial):
            return symbol
    for final, symbol in PINYIN_BARE_FINALS:
        if s.startswith(final):
            return symbol
    raise ValueError(f"unknown pinyin syllable {pinyin!r}")


def first_kana(romaji):
    r = romaji.lower()
    for length in (3, 2, 1):
        kana = ROMAJI_KANA.get(r[:length])
        if kana is not None:
            return kana
    raise ValueError(f"unknown romaji reading {romaji!r}")


def big5_of_kana(kana):
    """Rows C6/C7: hiragana from ぁ at C6E7, katakana from ァ at C77B, over the valid trail
    bytes 40-7E and A1-FE."""
    point = ord(kana)
    if 0x3041 <= point <= 0x3093:
        start, offset = (0xC6, 0xE7), point - 0x3041
    elif 0x30A1 <= point <= 0x30F6:
        start, offset = (0xC7, 0x7B), point - 0x30A1
    else:
        raise ValueError(f"not a kana: {kana}")
    trails = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    index = start[0] * len(trails) + trails.index(start[1]) + offset
    code = bytes([index // len(trails), trails[index % len(trails)]])
    assert code == kana.encode("big5hkscs"), kana
    return code


def make_singer_bin(mappings, readings):
    lines = []
    for code in sorted(mappings, key=lambda c: int(mappings[c], 16)):
        mandarin = reading_of(readings, code, "kMandarin")
        if mandarin is None:
            continue
        key = ZHUYIN_KEYS.get(first_zhuyin(mandarin.split()[-1]))
        if key is None:
            continue
        big5 = int(mappings[code], 16)
        lines.append(f"{ord(key):03d}{big5 & 0xFF:03d}{big5 >> 8:03d}")
    out = "#" * 33 + "\r\n" + "".join(line + "\r\n" for line in lines)
    return out.encode("ascii"), len(lines)


def kana_list():
    for hiragana_row, romanisations in KANA_ROWS:
        for hiragana, roman in zip(hiragana_row, romanisations.split()):
            yield hiragana, roman
            yield chr(ord(hiragana) + 0x60), roman


def make_kana_lines(mappings, readings):
    groups = {}
    for code in sorted(mappings, key=lambda c: int(mappings[c], 16)):
        reading = (reading_of(readings, code, "kJapaneseKun")
                   or reading_of(readings, code, "kJapaneseOn"))
        if reading is None:
            continue
        big5 = bytes.fromhex(mappings[code])
        groups.setdefault(first_kana(reading.split()[0]), []).append(big5)
    lines = []
    kanji_count = 0
    for kana, _ in kana_list():
        kanji = groups.pop(kana, [])
        kanji_count += len(kanji)
        for start in range(0, len(kanji), KANJI_PER_LINE):
            lines.append(big5_of_kana(kana))
            lines.append(b"".join(kanji[start:start + KANJI_PER_LINE]))
    assert not groups, f"group heads outside the kana list: {sorted(groups)}"
    lines.append(b"****")
    kana_lines = [big5_of_kana(kana) + b" " + roman.encode("ascii") for kana, roman in kana_list()]
    assert len(kana_lines) == 142
    return lines + kana_lines, kanji_count


def c_literal(line, bytes_per_piece=22):
    """One line as adjacent C string literals, every non-ASCII byte escaped."""
    pieces = []
    for start in range(0, max(len(line), 1), bytes_per_piece):
        text = ""
        after_escape = False
        for b in line[start:start + bytes_per_piece]:
            if 0x20 <= b < 0x7F and chr(b) not in '"\\?':
                if after_escape and chr(b) in string.hexdigits:
                    text += '""'  # ends the escape before a hex digit
                text += chr(b)
                after_escape = False
            else:
                text += f"\\x{b:02X}"
                after_escape = True
        pieces.append(f'"{text}"')
    return "\n    ".join(pieces)


def make_kana_inc(lines):
    out = [
        "// Generated by tools/make_phonetic_data.py from the Unicode Han database; do not edit.",
        "// The built-in kanji and kana lines, in Big5 (the Zr50.bin line format).",
    ]
    for line in lines:
        out.append(c_literal(line) + ",")
    return ("\n".join(out) + "\n").encode("ascii")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unicode-dir", default="/usr/share/unicode")
    parser.add_argument("--out-dir", default=ROOT, help="the repository root")
    args = parser.parse_args()

    mappings = {code: fields["kBigFive"] for code, fields in
                read_fields(args.unicode_dir, "Unihan_OtherMappings.txt", {"kBigFive"}).items()}
    readings = read_fields(args.unicode_dir, "Unihan_Readings.txt",
                           {"kMandarin", "kJapaneseKun", "kJapaneseOn"})

    singer_bin, phonetic_count = make_singer_bin(mappings, readings)
    kana_lines, kanji_count = make_kana_lines(mappings, readings)
    write(os.path.join(args.out_dir, "data", "singer.bin"), singer_bin)
    write(os.path.join(args.out_dir, "src", "text", "kana_data.inc"), make_kana_inc(kana_lines))
    print(f"data/singer.bin: {phonetic_count} phonetic lines")
    print(f"src/text/kana_data.inc: {kanji_count} kanji, {len(kana_lines)} lines")


if __name__ == "__main__":
    main()
