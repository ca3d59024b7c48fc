/*
 * Builds the fixed-width text of single list-file lines from a song row, the singer table or the
 * mark lists, each helper fitting its values to that file's field widths.
 */
#include "lists/list_lines.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/list_context.h"
#include "lists/list_state.h"
#include "text/big5.h"
#include "text/collation.h"
#include "text/counts.h"

namespace songdisk {

int PhoneticMethod(const ListContext& ctx) {
    return ctx.settings.pingYing;
}

int CellInteger(std::string_view cell) {
    long long v = 0;
    // A cell that is no integer, or lies outside -1000000 to 1000000, reads as 0.
    if (!ParseInteger(cell, v) || v < -1000000 || v > 1000000) return 0;
    return static_cast<int>(v);
}

std::string SingerName8(std::string_view singer) {
    // The first singer is taken from the first 8 bytes only, then fitted back to 8 bytes with a
    // cut double-byte character repaired.
    const std::string first8 = TrimRightBlanks(singer.substr(0, 8));
    return FixCutDoubleByte(FitField(FirstSinger(first8), 8));
}

std::string SingerKey(std::string_view singer) {
    return TrimRightBlanks(SingerName8(singer));
}

std::string ListedSingerOf(SongRowView song) {
    const int songClass = CellInteger(song[SongClass]);
    // Classes above 5 list the class name in place of a singer.
    if (songClass > 5) return SongClassName(songClass);
    return FirstSinger(song[SingerName]);
}

std::string CodeText(int code) {
    return FitField(std::to_string(code), 4);
}

std::string SingerCodeOf(const ListState& lists, std::string_view singer) {
    const SingerEntry* entry = lists.singers.Find(SingerKey(singer));
    return entry ? std::to_string(entry->code) : std::string();
}

std::string SlistLine(SongRowView song) {
    // 20 bytes of song name, ';', then 8 bytes holding the class name for classes 6 to 9 or the
    // first singer otherwise.
    std::string line = FixCutDoubleByte(FitField(song[SongName], 20));
    line += ';';
    const int songClass = CellInteger(song[SongClass]);
    if (songClass >= 6 && songClass <= 9)
        line += FitField(SongClassName(songClass), 8);
    else
        line += FixCutDoubleByte(FitField(FirstSinger(song[SingerName]), 8));
    return line;
}

std::string SlistLine(const ListContext& ctx, std::size_t row) {
    return SlistLine(ctx.allSong[row]);
}

std::string SingerCodeLine(const ListState& lists, SongRowView song) {
    return FitField(SingerCodeOf(lists, ListedSingerOf(song)), 4);
}

std::string LanguageLine(SongRowView song) {
    long long songClass = 0;
    // A class that is no number is the fallback class 5 (其他).
    if (!ParseInteger(song[SongClass], songClass) || songClass >= 5 || songClass < 0) return "5";
    // Only classes 0 to 4 reach this line.
    return std::to_string(songClass);
}

std::string WordGroupLine(SongRowView song) {
    const int words = CellInteger(song[NameWords]);
    // Groups word counts into 1 to 5. Example: 5 words give "3"; 3 or fewer give "1", 7 or more
    // give "5".
    if (words <= 3) return "1";
    if (words >= 7) return "5";
    return std::to_string(words - 2);
}

std::string LanguageWordGroupLine(SongRowView song) {
    return LanguageLine(song) + WordGroupLine(song);
}

std::string NumberLine(SongRowView song) {
    return FitField(song[SongNumber], 5);
}

std::string PhoneticLine(std::string_view pingYing, int method) {
    std::string line = FitField(pingYing, 10);
    // Under method 0 only the first 4 bytes are kept.
    if (method == 0) line.resize(4);
    return line;
}

std::string MarkLine(SongRowView song, int x) {
    // Mark x counts from 1; only a cell holding exactly "*" gives the digit x.
    return song[kMarkColumns[static_cast<std::size_t>(x - 1)]] == "*" ? std::to_string(x) : "0";
}

std::string MarkRecord(const ListState& lists, std::size_t row) {
    std::string record;
    for (const auto& list : lists.m5x) {
        // A line counts as marked when it exists, is not "0" and is not all blanks; the record
        // ends with two blanks.
        const bool marked = row < list.size() && list[row] != "0" &&
                            list[row].find_first_not_of(' ') != std::string_view::npos;
        record += marked ? '1' : '0';
    }
    record += "  ";
    return record;
}

char SingerGroup(int songClass, int singerClass) {
    int group = 5;
    // Example: song class 2 with singer class 1 gives group 3; any song class other than 1 or 2
    // gives 5.
    if (songClass == 1)
        group = (singerClass == 3 || singerClass == 4 || singerClass == 6) ? 5 : singerClass;
    else if (songClass == 2)
        group = singerClass == 1 ? 3 : (singerClass == 2 ? 4 : 5);
    return (group >= 0 && group <= 9) ? static_cast<char>('0' + group) : '5';
}

char StrokeGroup(std::string_view priority, std::string_view name) {
    // A non-blank priority overrides the stroke count.
    if (!TrimBlanks(priority).empty()) return '5';
    const int strokes = StrokeCount(name);
    if (strokes >= 14) return '4';
    if (strokes >= 11) return '3';
    if (strokes >= 8) return '2';
    return '1';
}

char SingerClassDigit(std::string_view singerClass) {
    // A class that is not one digit falls back to '5'.
    if (singerClass.size() == 1 && singerClass[0] >= '0' && singerClass[0] <= '9')
        return singerClass[0];
    return '5';
}

std::string SingerLine(std::string_view name8, int code, char group) {
    return FitField(name8, 8) + ";" + CodeText(code) + ";" + group + ";";
}

std::string SingerLine3(std::string_view name8, int code, char classDigit, char strokeGroup) {
    return FitField(name8, 8) + ";" + CodeText(code) + ";" + classDigit + strokeGroup + ";";
}

}  // namespace songdisk
