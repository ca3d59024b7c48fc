// The orders of songs, singers and records that the song books and the commands around them
// sort by. Each rule compares two items and returns a negative number, zero or a positive
// number. The sorts compute every item's keys once and compare keys, never texts of the table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

class SongTable;
class LocaleCollator;
class KanaTables;
class SingerTable;
struct SingerOrderKey;

// Two lower-cased texts: the shorter first; of two of one length, at the first differing byte
// letters come before digits, otherwise the byte values decide.
int LetterFirstCompare(std::string_view a, std::string_view b);

// The place of a song class in the song books: 國語, 台語, 粵語, 英語, 日語, 客語, 越語, 兒歌,
// then 其他 (class 5) last.
int SongBookClassRank(std::string_view songClass);

// Two Japanese song names by the kana of their characters: a kanji counts as the kana that
// begins its reading, and comes after that kana itself.
int KanaCompare(std::string_view a, std::string_view b, const KanaTables& kana,
                const LocaleCollator& collator);

// What the song book rules compare: the tables they read.
struct OrderContext {
    const SongTable& songs;
    const LocaleCollator& collator;
    const KanaTables& kana;
};

// Catalogue rows in song book order: by class rank, then within the class by name (English by
// initial, word count and name; Japanese by kana; the others by word count, strokes and name).
int SongBookOrder(const OrderContext& ctx, std::size_t a, std::size_t b);
// Catalogue rows by singer (strokes, letters before digits, length, text), then as in a class.
int SingerBookOrder(const OrderContext& ctx, std::size_t a, std::size_t b);
// Catalogue rows by song class (code order, 其他 between 英語 and 日語), then SingerBookOrder.
int SingerBookByLanguageOrder(const OrderContext& ctx, std::size_t a, std::size_t b);

// Sorts rows of the catalogue by a rule; rows that compare equal keep their order.
void SortBySongBookOrder(const OrderContext& ctx, std::vector<int>& rows);
void SortBySingerBookOrder(const OrderContext& ctx, std::vector<int>& rows);
void SortBySingerBookByLanguageOrder(const OrderContext& ctx, std::vector<int>& rows);

// Two singer entries: the priority as an integer (none counting as 0), then the byte length of
// the name, its stroke count, then the lower-cased name in locale order.
int SingerListOrder(const SingerOrderKey& a, const SingerOrderKey& b);
// The places of the singer table's entries in SingerListOrder: result[i] is the place of the
// entry that goes to place i.
std::vector<std::size_t> SingerListSortOrder(const SingerTable& singers);

// Two catalogue lines (plain, fields at their positions): song class with 其他 last, word
// count, strokes, then the song name in locale order (letter case kept).
int CatalogueLineOrder(std::string_view a, std::string_view b, const LocaleCollator& collator);
void SortByCatalogueLineOrder(std::vector<std::string>& lines, const LocaleCollator& collator);

// Two records that begin with a song number: their first five bytes.
int SongNumberOrder(std::string_view a, std::string_view b);
void SortBySongNumberOrder(std::vector<std::string>& records);

}  // namespace songdisk
