#include "intake/file_name_heuristic.h"

#include <array>
#include <utility>

#include "intake/file_name_keywords.h"
#include "intake/singer_picker.h"
#include "text/big5.h"
#include "text/names.h"
#include "text/texts.h"

namespace songdisk {
namespace {

constexpr int kOtherClass = 5;
constexpr int kEnglishSongClass = 4;
constexpr int kGuessedSingerClass = 1;  // an unknown singer is taken for a male singer
constexpr int kGuessedSongClass = 1;    // singing Mandarin

void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
    const std::size_t at = FindOnCharBoundary(text, what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// Every run of single-byte "_" becomes one "_".
std::string SingleUnderscores(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool afterUnderscore = false;
    for (std::size_t i = 0; i < text.size();) {
        if (IsLeadByte(text[i])) {
            out.append(text.substr(i, 2));
            i += 2;
            afterUnderscore = false;
            continue;
        }
        if (text[i] != '_' || !afterUnderscore) out.push_back(text[i]);
        afterUnderscore = text[i] == '_';
        ++i;
    }
    return out;
}

std::string RemoveNumericPrefix(std::string text) {
    for (const std::string& separator : NumericPrefixSeparators()) {
        const std::size_t at = FindOnCharBoundary(text, separator);
        if (at == std::string::npos) continue;
        if (ReadsAsInteger(std::string_view(text).substr(0, at))) {
            text.erase(0, at + separator.size());
            break;
        }
    }
    return text;
}

// The text with the found word replaced by a space.
std::string WithSpaceFor(std::string_view text, const FoundWord& w) {
    std::string out(text.substr(0, w.at));
    out += ' ';
    out += text.substr(w.at + w.word.size());
    return out;
}

// After a singer at the start: "&李四_春風" moves "&李四" to the singer. Without a separator
// after the next singer, the whole rest goes to the singer when wholeRest is set.
void TakeNextSinger(std::string& rest, std::string& singer, bool wholeRest) {
    const FoundWord joiner = FindFirstOf(rest, SingerJoiners());
    if (!joiner.found()) return;
    const std::size_t next = joiner.at + joiner.word.size();
    const FoundWord separator = FindFirstOf(std::string_view(rest).substr(next), NameSeparators());
    if (separator.found()) {
        singer += rest.substr(0, next + separator.at);
        rest.erase(0, next + separator.at + separator.word.size());
    } else if (wholeRest) {
        singer += rest;
        rest.clear();
    }
}

// Before a singer at the end: "春風_李四&" moves "李四&" to the singer. Without a separator
// before the joiner, the whole head goes to the singer when wholeHead is set.
void TakePreviousSinger(std::string& head, std::string& singer, bool wholeHead) {
    const FoundWord joiner = FindFirstOf(head, SingerJoiners());
    if (!joiner.found()) return;
    const FoundWord separator =
        FindFirstOf(std::string_view(head).substr(0, joiner.at), NameSeparators());
    if (separator.found()) {
        singer.insert(0, head.substr(separator.at + separator.word.size()));
        head.resize(separator.at);
    } else if (wholeHead) {
        singer.insert(0, head);
        head.clear();
    }
}

// Every occurrence of the first joiner kind that the singer holds becomes a space, so that
// "&&" gives the two spaces between singers.
std::string SpacedSingers(std::string singer) {
    const FoundWord joiner = FindFirstOf(singer, SingerJoiners());
    if (!joiner.found()) return singer;
    const std::string word(joiner.word);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = joiner.at; at != std::string::npos;
         at = FindOnCharBoundary(singer, word, from)) {
        out.append(singer, from, at - from);
        out += ' ';
        from = at + word.size();
    }
    out.append(singer, from);
    return out;
}

// "-" and then "_" at either end of the name are removed, elsewhere they become spaces.
std::string TidySeparators(std::string name) {
    for (char ch : {'-', '_'}) {
        for (std::size_t p = FindByte(name, 1, ch); p != 0; p = FindByte(name, 1, ch)) {
            if (p == 1 || p == name.size())
                name.erase(p - 1, 1);
            else
                name[p - 1] = ' ';
        }
    }
    return name;
}

ParsedFileName WithoutKnownSinger(std::string_view text) {
    ParsedFileName r;
    if (!HasDoubleByte(text)) {
        r.name = std::string(text);
        r.singer = T(Txt::EnglishSongSinger);
        r.singerClass = kOtherClass;
        r.songClass = kEnglishSongClass;
        r.recognised = true;
        return r;
    }
    r.singerClass = kGuessedSingerClass;
    r.songClass = kGuessedSongClass;
    const FoundWord separator = FindFirstOf(text, NameSeparators());
    if (!separator.found()) {
        r.name = std::string(text);
        r.singer = T(Txt::UnknownSinger);
        r.recognised = true;
        return r;
    }
    const std::string_view before = text.substr(0, separator.at);
    const std::string_view after = text.substr(separator.at + separator.word.size());
    r.recognised = false;
    if (const FoundWord j = FindFirstOf(before, SingerJoiners()); j.found()) {
        r.singer = WithSpaceFor(before, j);
        r.name = std::string(after);
    } else if (const FoundWord k = FindFirstOf(after, SingerJoiners()); k.found()) {
        r.singer = WithSpaceFor(after, k);
        r.name = std::string(before);
    } else if (before.size() > after.size()) {
        r.name = std::string(before);
        r.singer = std::string(after);
    } else {
        r.name = std::string(after);
        r.singer = std::string(before);
    }
    return r;
}

}  // namespace

std::string CleanFileName(std::string_view fileName, bool removeBrackets) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kBrackets = {
        {{"(", ")"}, {"[", "]"}, {"{", "}"}}};
    std::string text(fileName);
    if (removeBrackets) {
        for (std::string before; before != text;) {
            before = text;
            for (const auto& [open, close] : kBrackets) text = RemoveBracketPair(text, open, close);
        }
    }
    for (const std::string& marker : LanguageMarkers()) ReplaceFirst(text, marker, "__");
    for (const std::string& marker : RemovedMarkers()) ReplaceFirst(text, marker, "");
    return RemoveNumericPrefix(SingleUnderscores(text));
}

ParsedFileName ParseCleanedFileName(std::string_view cleaned, const SingerPicker& picker,
                                    const SingerDatabase& database) {
    const KnownSinger known = FindKnownSinger(cleaned, picker, database, kOtherClass, kOtherClass);
    if (known.singer.empty()) return WithoutKnownSinger(cleaned);

    ParsedFileName r;
    r.recognised = true;
    r.singerClass = known.singerClass;
    r.songClass = known.songClass;
    std::string singer = known.singer;
    std::string head(cleaned.substr(0, known.position - 1));
    std::string rest(cleaned.substr(known.position - 1 + singer.size()));
    if (head.empty()) {
        TakeNextSinger(rest, singer, false);
        r.name = std::move(rest);
    } else if (rest.empty()) {
        TakePreviousSinger(head, singer, false);
        r.name = std::move(head);
    } else {
        TakePreviousSinger(head, singer, true);
        TakeNextSinger(rest, singer, true);
        // The shorter side belongs to the singer, the longer one is the name; on equal length
        // the head is the name.
        if (rest.size() <= head.size()) {
            singer += rest;
            r.name = std::move(head);
        } else {
            singer.insert(0, head);
            r.name = std::move(rest);
        }
    }
    r.singer = SpacedSingers(std::move(singer));
    r.name = TidySeparators(std::move(r.name));
    return r;
}

}  // namespace songdisk
