/*
 * Builds the parser's word lists once, each word converted by Big5Literal and kept in a
 * function-local static vector, so the spans returned stay valid for the rest of the program.
 * FindFirstOf walks a list in list order and reports the first word that occurs on a character
 * boundary. The two class functions apply the same list-order rule to keyword tables and return
 * the code of the first keyword present, or 5.
 */
#include "intake/file_name_keywords.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "text/codec.h"
#include "text/names.h"

namespace songdisk {
namespace {

// Called only from the static initialisers in this file, so each literal is converted once.
std::vector<std::string> Big5Words(std::initializer_list<const char*> utf8) {
    std::vector<std::string> words;
    words.reserve(utf8.size());
    for (const char* w : utf8) words.push_back(Big5Literal(w));
    return words;
}

struct Keyword {
    std::string word;  // Big5
    int code;
};

std::vector<Keyword> Keywords(std::initializer_list<std::pair<const char*, int>> utf8) {
    std::vector<Keyword> keywords;
    keywords.reserve(utf8.size());
    for (const auto& [word, code] : utf8) keywords.push_back({Big5Literal(word), code});
    return keywords;
}

// The code both class lookups return when no keyword of their table occurs.
constexpr int kNoKeywordClass = 5;

// Table order decides, not position in the piece: for a piece holding both 男 and 對, 對 comes first
// in the table, so the result is 6.
int ClassOfKeywords(std::string_view piece, const std::vector<Keyword>& keywords) {
    for (const Keyword& k : keywords)
        if (FindOnCharBoundary(piece, k.word) != std::string_view::npos) return k.code;
    return kNoKeywordClass;
}

}  // namespace

// The vector is static, so the returned span still refers to live strings after the function
// returns.
std::span<const std::string> NameSeparators() {
    static const std::vector<std::string> words = Big5Words({"_", "-", " ", "　"});
    return words;
}

std::span<const std::string> SingerJoiners() {
    static const std::vector<std::string> words = Big5Words({"&", "+", "、"});
    return words;
}

std::span<const std::string> NumericPrefixSeparators() {
    static const std::vector<std::string> words = Big5Words({".", "_", "-", " ", "、", ","});
    return words;
}

std::span<const std::string> LanguageMarkers() {
    static const std::vector<std::string> words =
        Big5Words({"_國_", "_台_", "_閩_", "_粵_", "_英_", "_兒_", "_vR_", "_vL_"});
    return words;
}

std::span<const std::string> RemovedMarkers() {
    static const std::vector<std::string> words = Big5Words({"瑞影", "揚聲"});
    return words;
}

// The returned word is a view of the list's own string, so it lives as long as the list. An empty
// list or no match gives a default FoundWord whose at is npos.
FoundWord FindFirstOf(std::string_view text, std::span<const std::string> words) {
    for (const std::string& w : words) {
        const std::size_t at = FindOnCharBoundary(text, w);
        if (at != std::string_view::npos) return {at, w};
    }
    return {};
}

int SingerClassOfKeywords(std::string_view piece) {
    static const std::vector<Keyword> keywords =
        Keywords({{"對", 6}, {"男", 1}, {"女", 2}, {"團", 3}, {"外", 4}});
    return ClassOfKeywords(piece, keywords);
}

int SongClassOfKeywords(std::string_view piece) {
    // 廣東 is its own entry because the match is by whole word; 兒 and 童 both give 9.
    static const std::vector<Keyword> keywords = Keywords({{"國", 1},
                                                           {"台", 2},
                                                           {"臺", 2},
                                                           {"粵", 3},
                                                           {"廣東", 3},
                                                           {"英", 4},
                                                           {"日", 6},
                                                           {"客", 7},
                                                           {"越", 8},
                                                           {"兒", 9},
                                                           {"童", 9}});
    return ClassOfKeywords(piece, keywords);
}

}  // namespace songdisk
