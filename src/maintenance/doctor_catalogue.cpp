// The health check of the catalogue: the load check's findings without its repair, the
// numbering, the fields worked out from the name, songs stored twice and control characters.
#include <algorithm>

#include "catalogue/catalogue_file.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "catalogue/song_numbers.h"
#include "catalogue/song_table.h"
#include "intake/add_form.h"
#include "intake/intake_context.h"
#include "maintenance/doctor.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {

namespace {

// Span indexes count from 0 and the report counts from 1, so index 0 gives "<catalogue name>:1".
std::string LineWhere(std::size_t n) {
    return std::string(kCatalogueName) + ":" + std::to_string(n + 1);
}

std::string Trimmed(std::string_view text) {
    return TrimBlanks(text);
}

}  // namespace

std::string_view KindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::CatalogueMissing:
            return "catalogue-missing";
        case FindingKind::CatalogueLine:
            return "catalogue-line";
        case FindingKind::Numbering:
            return "numbering";
        case FindingKind::DerivedFields:
            return "derived-fields";
        case FindingKind::SameSong:
            return "same-song";
        case FindingKind::ControlCharacter:
            return "control-character";
        case FindingKind::FieldValue:
            return "field-value";
        case FindingKind::MediaMissing:
            return "media-missing";
        case FindingKind::OrphanMedia:
            return "orphan-media";
        case FindingKind::MediaSuffix:
            return "media-suffix";
        case FindingKind::SpecialEncoding:
            return "special-encoding";
        case FindingKind::TempFile:
            return "temp-file";
        case FindingKind::Journal:
            return "journal";
        case FindingKind::ListDiffers:
            return "list-differs";
        case FindingKind::MenuMissing:
            return "menu-missing";
        case FindingKind::ZrStale:
            return "zr-stale";
        case FindingKind::ZrDiffers:
            return "zr-differs";
        case FindingKind::SettingsLine:
            return "settings-line";
        case FindingKind::SettingsValue:
            return "settings-value";
        case FindingKind::SingerDatabase:
            return "singer-database";
    }
    return "unknown";
}

// This rests on the declaration order of FindingKind: the kinds of each area are declared
// together, and each test names the last kind of its area. TempFile, for example, comes after
// FieldValue but not after Journal, so it is Media. A new kind has to be declared inside its
// area's group, or this reports the wrong area.
DoctorArea AreaOf(FindingKind kind) {
    if (kind <= FindingKind::FieldValue) return DoctorArea::Catalogue;
    if (kind <= FindingKind::Journal) return DoctorArea::Media;
    if (kind <= FindingKind::ZrDiffers) return DoctorArea::Lists;
    return DoctorArea::Settings;
}

// Only these six kinds are left to the repair. Catalogue, ZR and settings findings, missing media
// and special encodings all fall to the default and are not repaired.
bool IsRepairable(FindingKind kind) {
    switch (kind) {
        case FindingKind::OrphanMedia:
        case FindingKind::MediaSuffix:
        case FindingKind::TempFile:
        case FindingKind::Journal:
        case FindingKind::ListDiffers:
        case FindingKind::MenuMissing:
            return true;
        default:
            return false;
    }
}

// DerivedFields is the only information kind, because hand-typed strokes, word counts or codes may
// be intended.
bool IsInformation(FindingKind kind) {
    return kind == FindingKind::DerivedFields;
}

std::vector<Finding> CheckCatalogueBytes(std::string_view bytes) {
    std::vector<Finding> found;
    const std::vector<LineSpan> spans = SplitLineSpans(bytes);
    // This is reported once for the whole file, and only when every line has the record length. In
    // that case a total size other than lines × stride can only come from the line ends. When some
    // line has the wrong length, that line is reported on its own below.
    if (bytes.size() != spans.size() * kRecordStride &&
        std::all_of(spans.begin(), spans.end(),
                    [](const LineSpan& s) { return s.size == kRecordLength; }))
        found.push_back({FindingKind::CatalogueLine, kCatalogueName, T(Txt::DoctorLineEnds)});
    // The first line alone decides: if its first five bytes, or fewer on a short line, read as an
    // integer, the whole file is taken as plain. Otherwise every line is unscrambled. An empty
    // file has no lines, so the choice has no effect.
    const bool plain =
        !spans.empty() &&
        ReadsAsInteger(bytes.substr(spans[0].offset, std::min<std::size_t>(spans[0].size, 5)));
    std::string line;
    for (std::size_t n = 0; n < spans.size(); ++n) {
        line.assign(bytes.substr(spans[n].offset, spans[n].size));
        // Unscrambling is given the line's index, so each line has to be unscrambled with its own
        // position in the file.
        if (!plain) UnscrambleInPlace(n, line.data(), line.size());
        if (line.size() != kRecordLength)
            found.push_back({FindingKind::CatalogueLine, LineWhere(n),
                             T(Txt::DoctorLineLength) + std::to_string(line.size())});
        // The wrong length has already been recorded. Padding a short line with spaces lets the
        // field reads below stay inside the string and still check the fields that are there.
        if (line.size() < kRecordLength) line.resize(kRecordLength, ' ');
        auto field = [&](Field f) {
            // kFieldStart counts from 1, so 1 is taken off to get the offset into the line.
            return Trimmed(std::string_view(line).substr(kFieldStart[f] - 1, kFieldWidth[f]));
        };
        if (field(SongNumber).empty()) {
            found.push_back({FindingKind::CatalogueLine, LineWhere(n), T(Txt::DoctorBlankNumber)});
            // A line without a song number gets no class checks; its one finding is the blank
            // number.
            continue;
        }
        if (!ReadsAsInteger(field(SongClass)))
            found.push_back({FindingKind::CatalogueLine, LineWhere(n), T(Txt::DoctorBadSongClass)});
        if (!ReadsAsInteger(field(SingerClass)))
            found.push_back(
                {FindingKind::CatalogueLine, LineWhere(n), T(Txt::DoctorBadSingerClass)});
    }
    return found;
}

std::vector<Finding> CheckNumbering(const SongTable& songs) {
    std::vector<Finding> found;
    std::string expected = NextSongNumber("");
    for (std::size_t r = 0; r < songs.size(); ++r) {
        const std::string_view number = songs.Cell(r, SongNumber);
        // A gap gives one finding, not one for every later row. With "00101" followed by "00103",
        // the second row expected "00102" and is reported, and the count then goes on from
        // "00103". A repeated or missing number therefore shows only where the order breaks.
        if (number != expected) {
            found.push_back({FindingKind::Numbering,
                             std::string(number),
                             T(Txt::DoctorNumberExpected) + expected,
                             {},
                             r});
        }
        // After a number that is none (damaged, or the last there is) the count goes on from
        // the number this row should have had.
        std::string next = NextSongNumber(number);
        expected = next.empty() ? NextSongNumber(expected) : std::move(next);
    }
    return found;
}

std::vector<Finding> CheckDerivedFields(const SongTable& songs, const IntakeContext& intake) {
    std::vector<Finding> found;
    for (std::size_t r = 0; r < songs.size(); ++r) {
        std::string_view name = songs.Cell(r, SongName);
        // A specially deleted song keeps the counts and code of the name it had before the "X".
        if (songs.Cell(r, SpecialDelMark) == "X" && !name.empty() && name.front() == 'X')
            name.remove_prefix(1);
        // The expected value is fitted to the column width and trimmed, and the stored value is
        // trimmed too. A value too long for its field is therefore compared as it would be stored,
        // and padding never counts as a difference.
        auto check = [&](int column, std::string should, Txt what) {
            should = Trimmed(FitField(should, kFieldWidth[static_cast<std::size_t>(column)]));
            const std::string stored = Trimmed(songs.Cell(r, column));
            if (stored != should)
                found.push_back(
                    {FindingKind::DerivedFields,
                     std::string(songs.Cell(r, SongNumber)),
                     T(what) + stored + T(Txt::DoctorShouldBe) + should + T(Txt::DoctorHandEdited),
                     {},
                     r});
        };
        check(Strokes, std::to_string(StrokeCount(name)), Txt::DoctorStrokesDiffer);
        // The raw word count goes through StoredWordCount first, so it is compared in the form the
        // column keeps.
        check(NameWords, std::to_string(StoredWordCount(WordCount(name))), Txt::DoctorWordsDiffer);
        long long songClass = 0;
        // A class that does not parse is passed as 0. Its own finding comes from the load check,
        // and the phonetic comparison still runs.
        if (!ParseInteger(songs.Cell(r, SongClass), songClass)) songClass = 0;
        check(PingYing, SongNameCode(intake, name, static_cast<int>(songClass)),
              Txt::DoctorPhoneticDiffer);
    }
    return found;
}

std::vector<Finding> CheckSameSongs(const SongTable& songs) {
    std::vector<Finding> found;
    for (std::size_t r = 0; r < songs.size(); ++r) {
        const std::string_view number = songs.Cell(r, SongNumber);
        const int same = songs.FindSameSong(songs.Cell(r, SongName), songs.Cell(r, SingerName),
                                            number, songs.Cell(r, SongClass));
        // A song is reported only when its match is an earlier row. Each pair is then reported
        // once, on the later row, which is named against the earlier song's number. A negative
        // result means no match.
        if (same >= 0 && static_cast<std::size_t>(same) < r)
            found.push_back(
                {FindingKind::SameSong,
                 std::string(number),
                 T(Txt::DoctorSameSongAs) +
                     std::string(songs.Cell(static_cast<std::size_t>(same), SongNumber)),
                 {},
                 r});
    }
    return found;
}

std::vector<Finding> CheckControlCharacters(const SongTable& songs) {
    std::vector<Finding> found;
    for (std::size_t r = 0; r < songs.size(); ++r)
        for (int f = 0; f < static_cast<int>(kFieldCount); ++f)
            if (HasControlCharacter(songs.Cell(r, f))) {
                found.push_back({FindingKind::ControlCharacter,
                                 std::string(songs.Cell(r, SongNumber)),
                                 T(Txt::DoctorControlCharacter) +
                                     T(static_cast<Txt>(static_cast<int>(Txt::Header0) + f)),
                                 {},
                                 r});
                // Checking stops at the first field that has a control character, so a song gets
                // at most one finding, naming that field.
                break;
            }
    return found;
}

// Unlike CheckControlCharacters, this can give one song several findings: one per class out of
// range and one per bad mark.
std::vector<Finding> CheckFieldValues(const SongTable& songs) {
    std::vector<Finding> found;
    auto header = [](int field) {
        return T(static_cast<Txt>(static_cast<int>(Txt::Header0) + field));
    };
    for (std::size_t r = 0; r < songs.size(); ++r) {
        const std::string number(songs.Cell(r, SongNumber));
        auto add = [&](std::string what) {
            found.push_back({FindingKind::FieldValue, number, std::move(what), {}, r});
        };
        long long value = 0;
        // A class that is no number is the load check's finding (catalogue-line).
        const std::string songClass = Trimmed(songs.Cell(r, SongClass));
        // A class that does not parse is skipped here. "0" and "10" are reported, while "A" is
        // left to the load check.
        if (ParseInteger(songClass, value) && (value < 1 || value > 9))
            add(T(Txt::DoctorSongClassRange) + songClass);
        const std::string singerClass = Trimmed(songs.Cell(r, SingerClass));
        if (ParseInteger(singerClass, value) && (value < 1 || value > 6))
            add(T(Txt::DoctorSingerClassRange) + singerClass);
        for (int f : {NewMark, PopularMark, FavouriteMark, OldiesMark, ClassicMark, SelectMark}) {
            const std::string mark = Trimmed(songs.Cell(r, f));
            // Only blank or "*" passes after trimming. A mark such as "x" is reported with its
            // column header and the mark as ShownText renders it.
            if (!mark.empty() && mark != "*")
                add(T(Txt::DoctorMarkValue) + header(f) + "=" + ShownText(mark));
        }
        const std::string special = Trimmed(songs.Cell(r, SpecialDelMark));
        if (!special.empty() && special != "X")
            add(T(Txt::DoctorSpecialMarkValue) + ShownText(special));
    }
    return found;
}

}  // namespace songdisk
