#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets into fuzzing/corpus/<target>/.

    /usr/bin/python3 fuzzing/make_seeds.py [SONGDISK_CLI]

The seeds are small valid and broken examples of each input. With the path of songdisk-cli
the catalogue corpus also gets a scrambled catalogue made by the program itself (init, then
the demo folder tree added under format 5).
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def big5(text):
    return text.encode("big5")


def pad(data, width):
    return (data + b" " * width)[:width]


def record(number, name, singer, singer_class=b"1", song_class=b"1", words=b"1",
           strokes=b"0", phonetic=b"", marks=b" ; ; ; ; ; ;", tail=b" ; ; ;"):
    """A plain 125-byte catalogue line (the fields and their widths of a stored song)."""
    line = (pad(number, 5) + b":" + pad(big5(name), 60) + b";" + pad(phonetic, 10) + b";" +
            pad(words, 2) + b";" + pad(big5(singer), 16) + b";" + b" ;" + singer_class + b";" +
            song_class + b";" + pad(strokes, 2) + b";" + marks + tail)
    assert len(line) == 125, len(line)
    return line


def crlf(lines):
    return b"".join(line + b"\r\n" for line in lines)


def catalogue_seeds():
    a = record(b"00101", "甜蜜蜜", "鄧麗君", b"2", b"1", b"3", b"11", b"633")
    b = record(b"00102", "月亮代表我的心", "鄧麗君", b"2", b"1", b"7", b"4")
    c = record(b"00103", "Hello", "Adele", b"4", b"4", b"1", b"0", marks=b"*;*; ; ; ; ;")
    return {
        "empty": b"",
        "plain_three": crlf([a, b, c]),
        "plain_lf_only": b"".join(line + b"\n" for line in [a, b]),
        "plain_cr_only": b"".join(line + b"\r" for line in [a, b]),
        "no_last_line_end": crlf([a]) + b,
        "short_line": crlf([a, b[:100], c]),
        "long_line": crlf([a + b"XYZ", b]),
        "bad_song_class": crlf([a, b[:102] + b"x" + b[103:]]),
        "bad_singer_class": crlf([a[:100] + b"?" + a[101:]]),
        "blank_number": crlf([a, b" " * 5 + b[5:]]),
        "blank_line_between": crlf([a, b"", b]),
        "half_big5_name": crlf([record(b"00101", "", "x")[:6] + b"\xa5" + b" " * 59 +
                                record(b"00101", "", "x")[66:]]),
    }


def demo_catalogue(cli):
    with tempfile.TemporaryDirectory() as tmp:
        lib = os.path.join(tmp, "lib")
        subprocess.run([cli, "--library", lib, "init"], check=True, capture_output=True)
        subprocess.run([cli, "--library", lib, "--yes", "--format", "5", "add-batch",
                        os.path.join(ROOT, "data", "demo", "folders")],
                       check=True, capture_output=True)
        with open(os.path.join(lib, "song.qj2"), "rb") as f:
            return f.read()


def singer_seeds():
    def singer(name, language, file_class):
        return pad(big5(name), 30) + language + b" " + file_class

    singers = [singer("鄧麗君", b"1", b"0"), singer("美空雲雀", b"6", b"0"),
               singer("Beyond", b"3", b"2"), singer("張學友", b"1", b"1")]
    separator = b"#" * 33
    phonetic = [b"102090162", b"097091162", b"122092162", b"120094162"]
    return {
        "empty": b"",
        "separator_only": separator + b"\r\n",
        "small": crlf(singers + [separator] + phonetic),
        "singers_only": crlf(singers),
        "broken_lines": crlf([singers[0][:20], singer("x", b"a", b"1"), singer("y", b"1", b"9"),
                              b"   ", separator, b"12345678", b"999999999", b"10209016x",
                              b"102090162   ", separator]),
        "cr_only": b"".join(line + b"\r" for line in singers[:2] + [separator] + phonetic[:2]),
    }


def settings_seeds():
    full = [
        "[Basic Setting]", "Language=1", "PingYing=2", "SongNameFormat=6",
        "DefaultSongVolumn=12", "SelfDefine1=1", "SelfDefine2=2", "SelfDefine3=3",
        "SelfDefine4=4", "SelfDefine5=1", "SelfDefine6=2", "SelfDefine7=3", "SelfDefine8=4",
        "IsSameSongNameBeSameSong=yes", "IsBatchAddIncludeWarningSong=no", "FirstTime=no",
        "[Report Rule]", "IsMainLanguageContinue=no", "SongReportLeadFontSize=28",
        "SongReportNormalFontSize=14", "SongReportSongNumPerPage=60", "SingerMaleColor=255",
        "[Zr Setting]", "ZrPinYinIncludeEng=yes", "ZrSelectedSongPlayMode=RANDOM",
        "[Cbook Setting]", "Enable=yes", "Password=ab12", "LastUpdate=1234567890123",
    ]
    bad = [
        "[basic setting]", "  Language = 7 ", "PingYing=-1", "SongNameFormat=9",
        "DefaultSongVolumn=16", "SelfDefine1=4", "SelfDefine4=5", "SelfDefine8=-2",
        "FirstTime=", "; a comment", "[Report Rule]", "SongReportLeadFontSize=15",
        "SongReportNormalFontSize=30", "SongReportSongNumPerPage=0",
        "SingerReportLeadFontSize=0x10", "[Zr Setting]", "ZrSelectedSongPlayMode=random",
        "[Cbook Setting]", "LastUpdate=99999999999999999999", "Password= 密碼 ",
        "[Basic Setting]", "Language=1", "Language=0", "noequals", "=novalue",
    ]
    return {
        "empty": b"",
        "first_start_done": b"[Basic Setting]\r\nFirstTime=no\r\n",
        "full": "\r\n".join(full).encode("big5") + b"\r\n",
        "bad_values": "\r\n".join(bad).encode("big5") + b"\r\n",
        "lf_only": "\n".join(full[:6]).encode("big5"),
        "no_section": b"Language=1\r\nSongNameFormat=3\r\n",
    }


def file_name_seeds():
    # First byte: format (byte % 9) and, for formats 6 and 7, the SelfDefine choice (byte / 9).
    paths = {
        0: "C:\\songs\\[KTV]月亮代表我的心-鄧麗君(國).mpg",
        1: "D:\\月亮代表我的心_鄧麗君_女_國語.mpg",
        2: "國語\\女\\甜蜜蜜_鄧麗君&&張學友.vob",
        3: "女\\日語\\川の流れのように_美空雲雀.mpg",
        4: "D:\\國語\\團體\\五月天\\倔強.mpg",
        5: "國語\\女\\鄧麗君\\甜蜜蜜.mpg",
        6: "國語\\男\\張學友\\張學友_吻別.dat",
        7: "國語_男_張學友_吻別.mpg",
        8: "001.美空雲雀-悲しい酒(live).mpg",
    }
    seeds = {"format%d" % n: bytes([n]) + big5(p) for n, p in paths.items()}
    seeds["format6_form2"] = bytes([6 + 9 * 2]) + big5("張學友\\吻別-張學友.mpg")
    seeds["format6_broken"] = bytes([6 + 9 * 5]) + big5("a\\b.mpg")
    seeds["format7_form3"] = bytes([7 + 9 * 3]) + big5("吻別_張學友.mpg")
    seeds["blanks"] = bytes([1]) + b"  _  _ _ .mpg"
    seeds["no_extension"] = bytes([0]) + b"\\\\"
    seeds["lone_lead_byte"] = bytes([5]) + b"\xa4\\\xa4\\\xa4.\xa4"
    return seeds


def import_seeds():
    qj2 = record(b"00101", "春風", "張三", strokes=b"18")
    return {
        "plain_qj2": crlf([qj2, record(b"00102", "Hello", "Tom  Ann", song_class=b"4")]),
        "qj_layout": crlf([qj2[:119]]),
        "no_colon_line3": crlf([qj2, qj2, qj2[:5] + b"X" + qj2[6:]]),
        "blank_lines": crlf([b"", qj2, b""]),
        "control_character": crlf([qj2[:7] + b"\t" + qj2[8:]]),
        "signed_number": crlf([b"+0101" + qj2[5:]]),
    }


def jetktv_seeds():
    def line(name, singer, singer_class, language, drive=b"D:", path=b"\\songs\\a.mpg"):
        fields = [b"10001", b"20001", b'"' + big5(name) + b'"', b'""', b"2",
                  b'"' + big5(singer) + b'"'] + [b'""'] * 5 + [b'"' + singer_class + b'"', b'""',
                  b'"' + language + b'"', b'""', b'""', b"0", b"0", b'""', b'""', b"0",
                  b'"' + drive + b'"', b'"' + path + b'"', b'""', b'""', b"0", b"", b"", b""]
        return b",".join(fields)
    return {
        "two_songs": crlf([line("春風", "張三 李四", big5("男歌手"), big5("國語")),
                           line("Hello", "Tom", b"MALE", b"english", b"", b"songs\\b.vob")]),
        "group_singer": crlf([line("春風", "張三", big5("團體歌手"), big5("國語"))]),
        "22_fields": crlf([b"," * 21]),
        "big5_commas": crlf([b"\xa4," * 30]),
        "unquoted": crlf([b"1,2,a,,1,b,,,,,,female,,\xbb\x4f\xbb\x79,,,0,0,,,0,,x,,,0,,,"]),
        # 許 and 功 end in the byte of "\"; a relative path with ".." steps.
        "backslash_trail": crlf([line("功夫", "許冠傑", big5("男歌手"), big5("國語"), b"",
                                      big5("\\許功蓋\\功夫_許冠傑.mpg")),
                                 line("a", "b", b"male", b"english", b"",
                                      b"..\\x\\" + big5("淚") + b"\\.")]),
    }


def other_seeds():
    def line(number, code, name, singer, language):
        return (pad(number, 6) + code + b" " + pad(big5(name), 31) + b"  " + pad(big5(singer), 20) +
                b" " + language + b"   ")
    return {
        "two_songs": crlf([line(b"12345", b"M", "小城故事", "甲&乙", b"1"),
                           line(b"123457", b"g", "Hello", "Tom", b"a")]),
        "short": crlf([b"12345 M short"]),
        "bad_code": crlf([line(b"12345", b"Z", "x", "y", b"1")]),
        "cut_big5": crlf([line(b"12345", b"F", "一" * 16, "二" * 10, b"T")]),
        "path_bytes": crlf([line(b"12345/", b"M", "a", "b", b"1"), line(b"-1234.", b"M", "c", "d", b"2"),
                            line(b"+1234\xa5", b"M", "e", "f", b"3")]),
    }


def songlist_seeds():
    def line(name, singer, number, code):
        return (pad(big5(name), 20) + b" " + pad(big5(singer), 8) + b" " + b"    " + b" xa yb zz " +
                pad(number, 5) + b" " + pad(code, 10))
    return {
        "songs": crlf([b"; a comment", line("月亮代表我的心", "鄧麗君", b"00042", b"YLDBWDX"),
                       line("", "", b"", b"")]),
        "short_lines": crlf([b"a", b";", b"", b"\xa4"]),
    }


def menu_page_seeds():
    stars = b"*" * 10
    mlist = crlf([b"QJTONE   Karaoke Player                        ;"] +
                 [big5(t) for t in ["1 歌星點歌", "2 語言點歌", "3 字數點歌", "4 編號點歌",
                                    "5 QJ拼音法"]] + [stars] +
                 [big5(t) for t in ["1 國語男星", "2 國語女星", "3 台語男星", "4 台語女星",
                                    "5 其他歌星"]] + [stars] * 19 + [b";"])
    zrx = crlf([b"[%02d]" % k + big5("1.歌星點歌") for k in range(42)])
    return {
        "empty": b"",
        "short_zrx": b"[00]x\r\n[01]1.abc\r\n",
        "mlist_like": mlist,
        "zrx_like": zrx,
        "lone_cr_and_lf": b"a\rb\nc\r\n" * 20,
        "cut_double_byte": crlf([b"1 \xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4"] * 45),
    }


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    catalogue = catalogue_seeds()
    if len(sys.argv) > 1:
        catalogue["demo_scrambled"] = demo_catalogue(sys.argv[1])
    write("catalogue", catalogue)
    write("singers", singer_seeds())
    write("settings", settings_seeds())
    write("file_name", file_name_seeds())
    write("import_catalogue", import_seeds())
    write("jetktv_list", jetktv_seeds())
    write("other_list", other_seeds())
    write("songlist", songlist_seeds())
    write("menu_page", menu_page_seeds())


if __name__ == "__main__":
    main()
