/*
 * Orders catalogue rows for the song book and the singer books, and orders singer lists, plain
 * catalogue lines and song-number records. MakeRowKey builds each row's key once, with counts,
 * collation keys of lower-cased texts and kana places. CompareRows then applies the chosen Rule,
 * and SortByKeys stable-sorts an index order over those keys, so rows that compare equal keep
 * their input order. The single-pair functions rebuild both keys on every call.
 */
#include "songbook/orders.h"

#include <algorithm>
#include <numeric>

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "lists/singer_table.h"
#include "text/big5.h"
#include "text/collation.h"
#include "text/counts.h"
#include "text/kana_tables.h"
#include "text/phonetic.h"

namespace songdisk {
namespace {

// Reduces any compare result to -1, 0 or 1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Sort keys are compared byte by byte, giving their sign.
int ByteCompare(std::string_view a, std::string_view b) {
    return Sign(a.compare(b));
}

// Text that does not parse counts as 0.
long long IntegerOf(std::string_view text) {
    long long v = 0;
    return ParseInteger(text, v) ? v : 0;
}

int Compare(long long a, long long b) {
    return (a > b) - (a < b);
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsLowerLetter(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

// A Japanese name with the kana place and kanji place of the character at each byte where one
// starts, looked up once.
struct KanaName {
    std::string name;
    std::string wholeKey;  // collation key of the lower-cased name
    std::vector<int> kanaAt;
    std::vector<int> kanjiAt;
};

KanaName MakeKanaName(std::string_view name, const KanaTables& kana,
                      const LocaleCollator& collator) {
    KanaName k;
    k.name = std::string(name);
    k.wholeKey = collator.SortKey(LowerBig5(name));
    k.kanaAt.assign(name.size(), -1);
    k.kanjiAt.assign(name.size(), -1);
    for (std::size_t p = 0; p < name.size(); ++p) {
        if (!IsLeadByte(name[p])) continue;
        const std::string_view c = name.substr(p, 2);
        // A lead byte as the last byte has no character after it and keeps -1 in both tables.
        if (c.size() == 2) {
            k.kanaAt[p] = KanaIndex(c, kana);
            k.kanjiAt[p] = kana.KanjiPosition(c);
        }
        ++p;
    }
    return k;
}

// Both names are walked at the same byte position, and the result may be any signed int. For two
// double-byte characters, different kana places decide, so a character with no kana place (-1)
// comes first. With equal places, equal characters move on, and different ones with no kana place
// go by locale order. Otherwise kana come before kanji and kanji go by kanji place; two different
// non-kanji characters return 0.
int CompareKanaNames(const KanaName& a, const KanaName& b, const LocaleCollator& collator) {
    const std::string_view x = a.name, y = b.name;
    std::size_t p = 0;
    while (p < x.size() && p < y.size()) {
        const bool leadA = IsLeadByte(x[p]), leadB = IsLeadByte(y[p]);
        if (leadA && leadB) {
            const std::string_view ca = x.substr(p, 2), cb = y.substr(p, 2);
            if (a.kanaAt[p] != b.kanaAt[p]) return a.kanaAt[p] - b.kanaAt[p];
            if (ca == cb) {
                p += 2;
                continue;
            }
            if (a.kanaAt[p] == -1) return Sign(collator.Compare(LowerBig5(ca), LowerBig5(cb)));
            const int ja = a.kanjiAt[p], jb = b.kanjiAt[p];
            if (ja >= 0 && jb < 0) return 1;
            if (jb >= 0 && ja < 0) return -1;
            return ja - jb;
        }
        // A double-byte character comes before a single byte at the same position. Two single
        // bytes hand the decision to the whole names' collation keys, not just the rest from p.
        if (leadA) return -1;
        if (leadB) return 1;
        return ByteCompare(a.wholeKey, b.wholeKey);
    }
    // One name is a prefix of the other: the shorter comes first.
    return Compare(static_cast<long long>(x.size()), static_cast<long long>(y.size()));
}

// What the catalogue-row rules look at, for one row.
struct RowKey {
    std::string songClass;
    int classRank = 0;
    std::string classKey;  // collation key of the class text
    long long words = 0;
    long long strokes = 0;
    unsigned char initial = 0;  // the first byte of the lower-cased name
    std::string nameKey;        // collation key of the lower-cased name
    KanaName kanaName;          // Japanese songs only
    std::string singer;
    int singerStrokes = 0;
    std::string singerLower;
};

enum class Rule { SongBook, SingerBook, SingerBookByLanguage };

RowKey MakeRowKey(const OrderContext& ctx, std::size_t row, Rule rule) {
    RowKey k;
    const std::string_view songClass = ctx.songs.Cell(row, SongClass);
    const std::string_view name = ctx.songs.Cell(row, SongName);
    k.songClass = std::string(songClass);
    k.classRank = SongBookClassRank(songClass);
    k.words = IntegerOf(ctx.songs.Cell(row, NameWords));
    k.strokes = IntegerOf(ctx.songs.Cell(row, Strokes));
    const std::string lower = LowerBig5(name);
    k.initial = lower.empty() ? 0 : static_cast<unsigned char>(lower[0]);
    k.nameKey = ctx.collator.SortKey(lower);
    if (rule == Rule::SongBook && songClass == "6")
        k.kanaName = MakeKanaName(name, ctx.kana, ctx.collator);
    if (rule != Rule::SongBook) {
        k.singer = std::string(ctx.songs.Cell(row, SingerName));
        k.singerStrokes = StrokeCount(k.singer);
        k.singerLower = LowerBig5(k.singer);
    }
    if (rule == Rule::SingerBookByLanguage) k.classKey = ctx.collator.SortKey(songClass);
    return k;
}

// Songs of one class, or of one singer: word count, strokes, then the lower-cased name.
int WordsStrokesName(const RowKey& a, const RowKey& b) {
    if (int c = Compare(a.words, b.words)) return c;
    if (int c = Compare(a.strokes, b.strokes)) return c;
    return ByteCompare(a.nameKey, b.nameKey);
}

int CompareSongBook(const RowKey& a, const RowKey& b, const LocaleCollator& collator) {
    // Classes with different texts go by rank. English songs (class "4") go by first byte, word
    // count, then name; Japanese songs (class "6") by kana order.
    if (a.songClass != b.songClass) return a.classRank - b.classRank;
    if (a.songClass == "4") {
        if (a.initial != b.initial) return a.initial - b.initial;
        if (int c = Compare(a.words, b.words)) return c;
        return ByteCompare(a.nameKey, b.nameKey);
    }
    if (a.songClass == "6") return CompareKanaNames(a.kanaName, b.kanaName, collator);
    return WordsStrokesName(a, b);
}

int CompareSingerBook(const RowKey& a, const RowKey& b) {
    // Different singers go by stroke count, then their first two lower-cased bytes letter-first,
    // then byte length, then the whole lower-cased name. Songs of the same singer go by words,
    // strokes, then name.
    if (a.singer != b.singer) {
        if (int c = Compare(a.singerStrokes, b.singerStrokes)) return c;
        const std::string_view la = a.singerLower, lb = b.singerLower;
        if (int c = LetterFirstCompare(la.substr(0, 2), lb.substr(0, 2))) return c;
        if (int c = Compare(static_cast<long long>(a.singer.size()),
                            static_cast<long long>(b.singer.size())))
            return c;
        return LetterFirstCompare(la, lb);
    }
    return WordsStrokesName(a, b);
}

int CompareSingerBookByLanguage(const RowKey& a, const RowKey& b) {
    if (int c = ByteCompare(a.classKey, b.classKey)) return c;
    return CompareSingerBook(a, b);
}

int CompareRows(const RowKey& a, const RowKey& b, Rule rule, const LocaleCollator& collator) {
    switch (rule) {
        case Rule::SongBook:
            return CompareSongBook(a, b, collator);
        case Rule::SingerBook:
            return CompareSingerBook(a, b);
        case Rule::SingerBookByLanguage:
            return CompareSingerBookByLanguage(a, b);
    }
    return 0;
}

int CompareTwoRows(const OrderContext& ctx, std::size_t a, std::size_t b, Rule rule) {
    return CompareRows(MakeRowKey(ctx, a, rule), MakeRowKey(ctx, b, rule), rule, ctx.collator);
}

// Sorts items by keys made once each: keys[i] belongs to items[i].
template <class Item, class Key, class Cmp>
void SortByKeys(std::vector<Item>& items, const std::vector<Key>& keys, Cmp cmp) {
    // keys must match items one for one. Only the index order is sorted, then items are moved into
    // it, so each key is built once.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t i, std::size_t j) { return cmp(keys[i], keys[j]) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

void SortRows(const OrderContext& ctx, std::vector<int>& rows, Rule rule) {
    std::vector<RowKey> keys;
    keys.reserve(rows.size());
    for (int row : rows) keys.push_back(MakeRowKey(ctx, static_cast<std::size_t>(row), rule));
    SortByKeys(rows, keys, [&](const RowKey& a, const RowKey& b) {
        return CompareRows(a, b, rule, ctx.collator);
    });
}

// Field f of a plain catalogue line, trailing blanks removed, "0" when empty.
std::string LineField(std::string_view line, Field f) {
    // kFieldStart is 1-based; a field starting past the end of the line is empty, and substr stops
    // at the line's end.
    const std::size_t from = kFieldStart[f] - 1;
    const std::string text =
        from >= line.size() ? std::string() : TrimRightBlanks(line.substr(from, kFieldWidth[f]));
    // An empty field becomes "0", so numeric fields give 0 and an empty name sorts as the text
    // "0".
    return text.empty() ? "0" : text;
}

struct LineKey {
    long long songClass = 0;
    long long words = 0;
    long long strokes = 0;
    std::string nameKey;
};

LineKey MakeLineKey(std::string_view line, const LocaleCollator& collator) {
    LineKey k;
    k.songClass = IntegerOf(LineField(line, SongClass));
    // Class 5 moves behind the others: classes 1, 4, 5 and 6 sort as 1, 4, 6, 5.
    if (k.songClass == 5) k.songClass = 10;
    k.words = IntegerOf(LineField(line, NameWords));
    k.strokes = IntegerOf(LineField(line, Strokes));
    k.nameKey = collator.SortKey(LineField(line, SongName));
    return k;
}

int CompareLineKeys(const LineKey& a, const LineKey& b) {
    if (int c = Compare(a.songClass, b.songClass)) return c;
    if (int c = Compare(a.words, b.words)) return c;
    if (int c = Compare(a.strokes, b.strokes)) return c;
    return ByteCompare(a.nameKey, b.nameKey);
}

}  // namespace

int LetterFirstCompare(std::string_view a, std::string_view b) {
    // Shorter texts come first. At the first differing byte, a lowercase letter comes before a
    // digit; any other pair goes by unsigned byte difference. So "a1" sorts before "11".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (IsDigit(x) && IsLowerLetter(y)) return 1;
        if (IsLowerLetter(x) && IsDigit(y)) return -1;
        return x - y;
    }
    return 0;
}

int SongBookClassRank(std::string_view songClass) {
    // 1 to 4 keep their code and 6 to 9 become 5 to 8, with 5 placed after them at 9. Codes below
    // 1, and text that does not parse, rank 0; codes above 9 rank 10.
    const long long code = IntegerOf(songClass);
    if (code == 5) return 9;
    if (code >= 6 && code <= 9) return static_cast<int>(code - 1);
    if (code >= 1 && code <= 4) return static_cast<int>(code);
    return code < 1 ? 0 : 10;
}

int KanaCompare(std::string_view a, std::string_view b, const KanaTables& kana,
                const LocaleCollator& collator) {
    return CompareKanaNames(MakeKanaName(a, kana, collator), MakeKanaName(b, kana, collator),
                            collator);
}

int SongBookOrder(const OrderContext& ctx, std::size_t a, std::size_t b) {
    return CompareTwoRows(ctx, a, b, Rule::SongBook);
}
int SingerBookOrder(const OrderContext& ctx, std::size_t a, std::size_t b) {
    return CompareTwoRows(ctx, a, b, Rule::SingerBook);
}
int SingerBookByLanguageOrder(const OrderContext& ctx, std::size_t a, std::size_t b) {
    return CompareTwoRows(ctx, a, b, Rule::SingerBookByLanguage);
}

void SortBySongBookOrder(const OrderContext& ctx, std::vector<int>& rows) {
    SortRows(ctx, rows, Rule::SongBook);
}
void SortBySingerBookOrder(const OrderContext& ctx, std::vector<int>& rows) {
    SortRows(ctx, rows, Rule::SingerBook);
}
void SortBySingerBookByLanguageOrder(const OrderContext& ctx, std::vector<int>& rows) {
    SortRows(ctx, rows, Rule::SingerBookByLanguage);
}

int SingerListOrder(const SingerOrderKey& a, const SingerOrderKey& b) {
    // Priority value first, then key length, strokes, and the collation key.
    if (int c = Compare(a.priorityValue, b.priorityValue)) return c;
    if (int c = Compare(static_cast<long long>(a.keyLength), static_cast<long long>(b.keyLength)))
        return c;
    if (int c = Compare(a.strokes, b.strokes)) return c;
    return ByteCompare(a.collationKey, b.collationKey);
}

std::vector<std::size_t> SingerListSortOrder(const SingerTable& singers) {
    // Returns the sorted index order and leaves the table as it is; singers that compare equal
    // keep their table order.
    std::vector<std::size_t> order(singers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        return SingerListOrder(singers[i].order, singers[j].order) < 0;
    });
    return order;
}

int CatalogueLineOrder(std::string_view a, std::string_view b, const LocaleCollator& collator) {
    return CompareLineKeys(MakeLineKey(a, collator), MakeLineKey(b, collator));
}

void SortByCatalogueLineOrder(std::vector<std::string>& lines, const LocaleCollator& collator) {
    std::vector<LineKey> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines) keys.push_back(MakeLineKey(line, collator));
    SortByKeys(lines, keys, CompareLineKeys);
}

int SongNumberOrder(std::string_view a, std::string_view b) {
    // Only the first five bytes count, so records sharing them compare equal, and a shorter prefix
    // comes first.
    return ByteCompare(a.substr(0, std::min<std::size_t>(5, a.size())),
                       b.substr(0, std::min<std::size_t>(5, b.size())));
}

void SortBySongNumberOrder(std::vector<std::string>& records) {
    // Stable, so records with the same number keep their input order.
    std::stable_sort(
        records.begin(), records.end(),
        [](const std::string& a, const std::string& b) { return SongNumberOrder(a, b) < 0; });
}

}  // namespace songdisk
