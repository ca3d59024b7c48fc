/*
 * Works out the fields of the add form that follow from other fields, and turns the form into a
 * record. A new name goes through SetSongName to RecomputeNameFields, which picks the kana or
 * phonetic code by the form's current song class. A clicked file is turned into its Big5 Windows
 * form, parsed, and poured into the form. RecordFromForm then hands the fields to NewSongRecord.
 */
#include "intake/add_form.h"

#include <algorithm>

#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "intake/intake_context.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/phonetic.h"

namespace songdisk {

namespace {

// The SongClass code that switches the name code from phonetic to kana.
constexpr int kJapanese = 6;

}  // namespace

std::string SongNameCode(const IntakeContext& ctx, std::string_view name, int songClass) {
    if (songClass == kJapanese) return KanaCode(name, ctx.settings.pingYing, ctx.kana);
    return PhoneticCode(name, ctx.settings.pingYing, ctx.phoneticTable);
}

void RecomputeNameFields(AddForm& form, const IntakeContext& ctx) {
    // Cleared first, so a name that trims to nothing leaves empty fields and the first word-count
    // item rather than stale values.
    form.strokes.clear();
    form.phonetic.clear();
    form.wordItem = 0;
    // The counts and the code follow the name as it will be stored: "新增" strips its blanks,
    // and a leading blank would give a stroke count of 0.
    const std::string name = TrimBlanks(form.songName);
    if (name.empty()) return;
    form.strokes = std::to_string(StrokeCount(name));
    // The list stops at its eleventh item, so every count above ten shares it: 3 words give item 2
    // (stored 3), and 14 words give item 10 (stored 11).
    form.wordItem = std::min(WordCount(name), kWordItems) - 1;
    form.phonetic = SongNameCode(ctx, name, form.songClass);
}

void SetSongName(AddForm& form, const IntakeContext& ctx, std::string name) {
    form.songName = std::move(name);
    RecomputeNameFields(form, ctx);
}

bool FillFormFromFile(AddForm& form, const IntakeContext& ctx, const std::filesystem::path& file,
                      Prompts& prompts) {
    const auto windowsPath = WindowsFormOfPath(file, prompts);
    if (!windowsPath) return false;
    const ParsedFileName parsed = ParseMediaFileName(*windowsPath, ctx.settings, ctx.singerPicker,
                                                     ctx.singerDatabase, prompts);
    // The name goes in before the classes are set, so its code follows the song class the form
    // already showed. A file parsed as Japanese, going into a form that shows class 1, gets a
    // phonetic code, not kana.
    SetSongName(form, ctx, parsed.name);
    form.singer = parsed.singer;
    // A class outside 1-6 (or 1-9 for the song class) becomes 0, which FormProblem later refuses
    // as a missing choice.
    form.singerClass =
        (parsed.singerClass >= 1 && parsed.singerClass <= 6) ? parsed.singerClass : 0;
    form.songClass = (parsed.songClass >= 1 && parsed.songClass <= 9) ? parsed.songClass : 0;
    return true;
}

SongRecord NewSongRecord(std::string_view name, std::string_view phonetic, int storedWords,
                         std::string_view singer, int singerClass, int songClass,
                         std::string_view strokes) {
    SongRecord r{};
    r[SongName] = StoredField(SongName, name);
    r[PingYing] = StoredField(PingYing, phonetic);
    r[NameWords] = std::to_string(storedWords);
    r[SingerName] = StoredField(SingerName, WidenSingerSpaces(singer));
    r[SingerClass] = std::to_string(singerClass);
    r[SongClass] = std::to_string(songClass);
    r[Strokes] = StoredField(Strokes, strokes);
    r[NewMark] = std::string(1, '*');
    return r;
}

SongRecord RecordFromForm(const AddForm& form) {
    // wordItem is 0-based, so item 10 is stored as 11.
    return NewSongRecord(form.songName, form.phonetic, form.wordItem + 1, form.singer,
                         form.singerClass, form.songClass, form.strokes);
}

}  // namespace songdisk
