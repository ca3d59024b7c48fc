// The bytes of the ZR index, from the catalogue.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>

#include "catalogue/record.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/list_lines.h"
#include "lists/zr_cipher.h"
#include "lists/zr_codes.h"
#include "lists/zr_export.h"
#include "lists/zr_files.h"
#include "lists/zr_menu.h"
#include "text/big5.h"
#include "text/collation.h"
#include "text/counts.h"
#include "text/phonetic.h"

namespace songdisk::zr {
namespace {

// Song names and singer fields are cut to 20 and 14 bytes in the okdata lines; phonetic keys hold
// 10 bytes.
constexpr std::size_t kNameBytes = 20;
constexpr std::size_t kSingerBytes = 14;
constexpr std::size_t kKeyBytes = 10;

// What the export order compares of a singer field, ranked once per distinct field.
struct SingerInfo {
    int strokes = 0;
    std::uint32_t headRank = 0;  // collation rank of the first two bytes, lower-cased
    std::size_t length = 0;
    std::uint32_t wholeRank = 0;  // collation rank of the field, lower-cased
    // The singer fields are distinct and singerLess ends on a bytewise comparison, so no two
    // fields tie. Each rank is therefore the field's place in the sorted order.
    std::uint32_t rank = 0;       // equal ranks: the same field for the export order
};

// One song of the export list: a catalogue row, or a duet copy under one of its singers.
struct ExportSong {
    // A duet copy carries its source row, whose name, words and strokes it shares.
    std::uint32_t row = 0;
    const DuetCopy* copy = nullptr;
    // First the index of the song's singer field in ExportOrder's list, later that field's export
    // rank.
    std::uint32_t singerRank = 0;
    int words = 0;
    int strokes = 0;
    std::uint32_t nameRank = 0;  // lower-cased name in locale order

    // A copy's own singer text, else the row's singer cell.
    std::string_view Singer(const SongTable& t) const {
        return copy ? std::string_view(copy->singer) : std::string_view(t.Cell(row, SingerName));
    }
};

// The collation keys of texts, made once per distinct text, and their ranks among all the
// keys made: equal keys, equal ranks, and ranks compare as their keys do. An entry stays where
// it is as long as the cache does.
class KeyCache {
public:
    struct Collated {
        std::string key;
        std::uint32_t rank = 0;  // set by Rank
    };

    explicit KeyCache(const LocaleCollator& collator) : collator_(collator) {}
    void Reserve(std::size_t texts) { keys_.reserve(texts); }
    // The transparent hash with std::equal_to<> finds a text by view, so a std::string and a sort
    // key are made only for a text not seen before. The returned reference stays valid as the map
    // grows, because unordered_map never moves its elements.
    const Collated& Key(std::string_view text) {
        auto it = keys_.find(text);
        if (it == keys_.end())
            it = keys_.emplace(std::string(text), Collated{collator_.SortKey(text)}).first;
        return it->second;
    }
    // Ranks every key made so far.
    void Rank() {
        std::vector<Collated*> order;
        order.reserve(keys_.size());
        for (auto& entry : keys_) order.push_back(&entry.second);
        // std::string compares the key bytes as unsigned values, one by one.
        std::sort(order.begin(), order.end(),
                  [](const Collated* a, const Collated* b) { return a->key < b->key; });
        // Dense ranks: keys b, a, a get 1, 0, 0. Keys made after this call keep rank 0 until Rank
        // runs again.
        std::uint32_t r = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && order[i]->key != order[i - 1]->key) ++r;
            order[i]->rank = r;
        }
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    const LocaleCollator& collator_;
    std::unordered_map<std::string, Collated, Hash, std::equal_to<>> keys_;
};

// The export list in export order: the catalogue rows, then the duet copies, sorted by singer
// (strokes of the first character, its first two bytes, length, the whole field), and the
// songs of one singer by 字數, 筆劃 and name. exactNameKeys, sized to the rows, gets the
// collation key of each row's name as it is; the keys are ranked on return.
std::vector<ExportSong> ExportOrder(const SongTable& t, const std::vector<DuetCopy>& copies,
                                    KeyCache& keys,
                                    std::vector<const KeyCache::Collated*>& exactNameKeys) {
    std::vector<ExportSong> songs;
    songs.reserve(t.size() + copies.size());
    // Rows come before copies, so the stable sort below keeps rows ahead of copies that compare
    // equal.
    for (std::size_t r = 0; r < t.size(); ++r) songs.push_back({static_cast<std::uint32_t>(r)});
    for (const DuetCopy& c : copies) songs.push_back({static_cast<std::uint32_t>(c.row), &c});

    // Views into the table cells and the copies, which stay alive while the list is used.
    // singerRank holds each field's first-seen index for now.
    std::unordered_map<std::string_view, std::uint32_t> singerOf;
    std::vector<std::string_view> singers;
    for (ExportSong& s : songs) {
        const std::string_view singer = s.Singer(t);
        auto [it, added] = singerOf.try_emplace(singer, static_cast<std::uint32_t>(singers.size()));
        if (added) singers.push_back(singer);
        s.singerRank = it->second;
        s.words = CellInteger(t.Cell(s.row, NameWords));
        s.strokes = CellInteger(t.Cell(s.row, Strokes));
    }
    // Names: one key per catalogue row, which its copies share; lower-cased for the export
    // order, as they are for the language index (the same key where lower-casing changes
    // nothing).
    keys.Reserve(t.size() + 2 * singers.size());
    // The lower-cased name orders the export list. exactNameKeys must already be sized to the
    // rows; it keeps the key of the name as it is, for the language index, and reuses the lowered
    // key when lower-casing changes nothing.
    std::vector<const KeyCache::Collated*> nameKeys(t.size());
    for (std::size_t r = 0; r < t.size(); ++r) {
        const std::string_view name = t.Cell(r, SongName);
        const std::string lower = LowerBig5(name);
        nameKeys[r] = &keys.Key(lower);
        exactNameKeys[r] = lower == name ? nameKeys[r] : &keys.Key(name);
    }
    std::vector<const KeyCache::Collated*> headKeys(singers.size());
    std::vector<const KeyCache::Collated*> wholeKeys(singers.size());
    for (std::size_t i = 0; i < singers.size(); ++i) {
        // The head is the field's first two bytes, lower-cased.
        headKeys[i] = &keys.Key(LowerBig5(singers[i].substr(0, 2)));
        wholeKeys[i] = &keys.Key(LowerBig5(singers[i]));
    }
    // Ranking waits until every name, head and whole key is made, so all their ranks come from one
    // ordering.
    keys.Rank();
    for (ExportSong& s : songs) s.nameRank = nameKeys[s.row]->rank;

    std::vector<SingerInfo> info(singers.size());
    for (std::size_t i = 0; i < singers.size(); ++i) {
        // StrokeCount of the whole field.
        info[i].strokes = StrokeCount(singers[i]);
        info[i].headRank = headKeys[i]->rank;
        info[i].length = singers[i].size();
        info[i].wholeRank = wholeKeys[i]->rank;
    }
    std::vector<std::uint32_t> order(info.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto singerLess = [&](std::uint32_t a, std::uint32_t b) {
        const SingerInfo& x = info[a];
        const SingerInfo& y = info[b];
        if (x.strokes != y.strokes) return x.strokes < y.strokes;
        if (x.headRank != y.headRank) return x.headRank < y.headRank;
        if (x.length != y.length) return x.length < y.length;
        if (x.wholeRank != y.wholeRank) return x.wholeRank < y.wholeRank;
        // Fields that differ only in letter case are different singers: each keeps its songs
        // together.
        return singers[a] < singers[b];
    };
    std::sort(order.begin(), order.end(), singerLess);
    std::uint32_t r = 0;
    // A rank rises only where singerLess tells neighbours apart.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && singerLess(order[i - 1], order[i])) ++r;
        info[order[i]].rank = r;
    }
    // Each song's field index is replaced by that field's export rank.
    for (ExportSong& s : songs) s.singerRank = info[s.singerRank].rank;

    // Stable: songs equal on all four keys keep the order they were built in.
    std::stable_sort(songs.begin(), songs.end(), [](const ExportSong& a, const ExportSong& b) {
        if (a.singerRank != b.singerRank) return a.singerRank < b.singerRank;
        if (a.words != b.words) return a.words < b.words;
        if (a.strokes != b.strokes) return a.strokes < b.strokes;
        return a.nameRank < b.nameRank;
    });
    return songs;
}

// True when the pinyin index takes songs of this class.
bool PinyinIncludes(const Settings& settings, int songClass) {
    // Classes 1, 2, 3, 7 and 9 follow the Chinese setting, 4 the English one and 6 the Japanese
    // one. Any other class, 5 and 8 among them, never enters the pinyin index.
    switch (songClass) {
        case 1:
        case 2:
        case 3:
        case 7:
        case 9:
            return settings.zrPinYinIncludeChi;
        case 4:
            return settings.zrPinYinIncludeEng;
        case 6:
            return settings.zrPinYinIncludeJpn;
        default:
            return false;
    }
}

// A song under a phonetic key: the key (10 bytes) and the 筆劃 text (2 bytes) side by side,
// as they are sorted.
// The zhuyin key of a text of method-0 codes: its symbols, as many as the key holds.
std::string ZhuyinKeyOfCodes(std::string_view codes) {
    // Each method-0 code byte gives one symbol. Collecting stops once 10 bytes are reached, and
    // FitBytes brings the result to the key's width.
    std::string symbols;
    for (std::size_t i = 0; i < codes.size() && symbols.size() < kKeyBytes; ++i)
        symbols += ZhuyinSymbolOfCode(codes[i]);
    return FitBytes(symbols, kKeyBytes);
}

// Key and 筆劃 lie side by side, so one comparison of KeyAndStrokes sorts by key and then by
// strokes. The constructor copies 10 and 2 bytes, so the callers pass texts fitted to those
// widths.
struct KeyEntry {
    std::array<char, kKeyBytes + 2> keyAndStrokes;
    LocationText location;

    KeyEntry(std::string_view key, std::string_view strokes, const LocationText& at)
        : location(at) {
        std::memcpy(keyAndStrokes.data(), key.data(), kKeyBytes);
        std::memcpy(keyAndStrokes.data() + kKeyBytes, strokes.data(), 2);
    }
    std::string_view Key() const { return {keyAndStrokes.data(), kKeyBytes}; }
    std::string_view KeyAndStrokes() const { return {keyAndStrokes.data(), keyAndStrokes.size()}; }
};

// Until Files runs, nameRank holds the catalogue row. Files replaces it with the rank of that
// row's name as it is.
struct LanguageEntry {
    char language;
    char wordGroup;
    int words;
    int strokes;
    std::uint32_t nameRank;  // the name in locale order, letter case significant
    LocationText location;
};

// position is the song's 1-based place in the export list; number views the table cell.
struct CollectionEntry {
    int kind;  // 1 新進 .. 5 經典, 6 every song
    std::uint32_t position;
    std::string_view number;  // the catalogue's cell
    LocationText location;
};

// A line of an index file: its code, then the location of the song's line in okdata.
void AppendEntry(std::string& out, std::string_view code, const LocationText& location) {
    // No separator and no line end: each index line is its fixed-width code followed directly by
    // the location bytes.
    out.append(code).append(location.data(), location.size());
}

// The split files of one SPEED directory: file name -> bytes.
using SplitFiles = std::map<std::string, std::string, std::less<>>;

class Builder {
public:
    explicit Builder(const ZrSources& s) : s_(s), t_(s.allSong), keys_(s.collator) {}

    // Steps in order: duet copies, the export order (which also fills languageNames_), one Export
    // per song with its 1-based position, then Files. ExportSong points into the local copies, so
    // Files must run before Build returns.
    ZrIndex Build(const std::function<void(int)>& progress) {
        const std::vector<DuetCopy> copies = MakeDuetCopies(t_, s_.singerClassOf);
        languageNames_.resize(t_.size());
        const std::vector<ExportSong> songs = ExportOrder(t_, copies, keys_, languageNames_);
        // Only pingYing 1 or 2 is kept; any other value counts as 0.
        method_ = s_.settings.pingYing == 1 || s_.settings.pingYing == 2 ? s_.settings.pingYing : 0;
        plain_.reserve(songs.size() * 64);
        singerSongs_.reserve(songs.size() * (4 + kLocationLength));
        numbers_.reserve(t_.size() * (5 + kLocationLength));
        int shown = -1;
        for (std::size_t i = 0; i < songs.size(); ++i) {
            Export(songs[i], static_cast<std::uint32_t>(i + 1));
            // Progress is reported only when the whole percent changes. An empty list runs no
            // loop, so nothing divides by zero.
            const int percent = static_cast<int>((i + 1) * 100 / songs.size());
            if (progress && percent != shown) progress(shown = percent);
        }
        return Files();
    }

private:
    void Export(const ExportSong& song, std::uint32_t position) {
        const std::size_t row = song.row;
        const std::string_view number = t_.Cell(row, SongNumber);
        // A song without a media file (no lookup given, or an empty answer) is listed in
        // missingMedia and gets no okdata line and no index entry.
        const std::string media = s_.mediaFileOf ? s_.mediaFileOf(number) : std::string();
        if (media.empty()) {
            index_.missingMedia.emplace_back(number);
            return;
        }
        const std::string_view singer = song.Singer(t_);
        // A duet copy shows the duet's full text, but groups and indexes use its own singer.
        const std::string_view shownSinger =
            song.copy ? std::string_view(song.copy->duetText) : singer;
        const std::size_t start = plain_.size();
        // The okdata line holds C/, the number's first three bytes, a slash and the media file,
        // then the name, the shown singer, the number, and the channel and volume characters, each
        // field ended by a semicolon.
        plain_.append("C/").append(number.substr(0, 3)).append("/").append(media).append(";");
        plain_.append(CutBytes(TrimBlanks(t_.Cell(row, SongName)), kNameBytes)).append(";");
        plain_.append(CutBytes(TrimBlanks(shownSinger), kSingerBytes)).append(";");
        plain_.append(number).append(";");
        plain_ += ChannelChar(t_.Cell(row, Channel));
        plain_ += VolumeLevel(t_.Cell(row, Volume));
        plain_ += ';';
        const LocationText location = EndLine(start);

        std::string singerKey = CutBytes(TrimBlanks(singer), kSingerBytes);
        // Songs arrive sorted by singer, so a group starts at the first exported song and wherever
        // the cut singer key changes. Adjacent fields equal in their first 14 bytes share one
        // group.
        if (group_ == 0 || singerKey != lastSingerKey_) {
            ++group_;
            PutDigits(groupText_.data(), group_, groupText_.size());
            const std::string_view groupText(groupText_.data(), groupText_.size());
            const std::size_t singerStart = plain_.size();
            // The group's own line goes right after the okdata line of the song that opened the
            // group.
            plain_.append(groupText).append(";").append(singerKey).append(";0000;");
            const LocationText singerLocation = EndLine(singerStart);
            const std::string_view singerClass = song.copy
                                                     ? std::string_view(song.copy->singerClass)
                                                     : std::string_view(t_.Cell(row, SingerClass));
            const std::string_view priority = song.copy
                                                  ? std::string_view(song.copy->priority)
                                                  : std::string_view(t_.Cell(row, SingerPriority));
            const char m = SingerMenuCode(singerClass);
            singerEntries_.push_back({m, StrokeGroupCode(singer), singerLocation});
            // A singer with a priority is listed a second time, under kPriorityGroup, at the same
            // line.
            if (HasPriority(priority))
                singerEntries_.push_back({m, kPriorityGroup, singerLocation});
            lastSingerKey_ = std::move(singerKey);
            // The pointer into the map stays valid while later split files are added, since
            // std::map never moves its values.
            groupSplit_ = &SplitFile(Split::SiSlist, groupText.substr(0, 2));
        }
        const std::string_view groupText(groupText_.data(), groupText_.size());
        // Every exported song, copies included, is listed under its group here and in its SiSlist
        // split file; only catalogue rows go on to the other indexes.
        AppendEntry(singerSongs_, groupText, location);
        AppendEntry(*groupSplit_, groupText, location);

        if (!song.copy) ExportCatalogueSong(row, number, position, location);
    }

    void ExportCatalogueSong(std::size_t row, std::string_view number, std::uint32_t position,
                             const LocationText& location) {
        const std::string_view name = t_.Cell(row, SongName);
        const std::string_view phonetic = t_.Cell(row, PingYing);
        const int songClass = CellInteger(t_.Cell(row, SongClass));
        const bool included = PinyinIncludes(s_.settings, songClass);
        std::string pinyin, zhuyin;
        // Unless method_ is kZhuyinCodes, the PingYing cell gives the pinyin and the zhuyin comes
        // from the name. Otherwise the cell holds the zhuyin codes and the pinyin is derived from
        // the name, through kana for class 6.
        if (method_ != kZhuyinCodes) {
            if (included) pinyin = std::string(phonetic);
            zhuyin = ZhuyinKeyOfCodes(PhoneticCode(name, kZhuyinCodes, s_.phoneticTable));
        } else {
            zhuyin = ZhuyinKeyOfCodes(phonetic);
            if (included)
                pinyin = songClass == 6 ? KanaCode(name, kHanyuPinyin, s_.kana)
                                        : PhoneticCode(name, kHanyuPinyin, s_.phoneticTable);
        }
        // Both keys are fitted to 10 bytes. The pinyin was left empty when the class is excluded.
        pinyin = FitBytes(pinyin, kKeyBytes);
        zhuyin = FitBytes(zhuyin, kKeyBytes);
        const std::string strokesText = FitBytes(t_.Cell(row, Strokes), 2);
        // A key whose first byte is a blank gets no entry, and class 6 songs never enter the
        // zhuyin index.
        if (pinyin[0] != ' ') pinyinEntries_.emplace_back(pinyin, strokesText, location);
        if (zhuyin[0] != ' ' && songClass != 6)
            zhuyinEntries_.emplace_back(zhuyin, strokesText, location);

        // The number is fitted to 5 bytes, and its split file is named by its first two.
        const std::string numberText = FitBytes(number, 5);
        AppendEntry(numbers_, numberText, location);
        AppendEntry(SplitFile(Split::Index, std::string_view(numberText).substr(0, 2)), numberText,
                    location);

        languageEntries_.push_back(
            {LanguageCode(t_.Cell(row, SongClass)), WordGroupCode(t_.Cell(row, NameWords)),
             CellInteger(t_.Cell(row, NameWords)), CellInteger(t_.Cell(row, Strokes)),
             static_cast<std::uint32_t>(row), location});

        // Kinds 1 to 5 are taken when their mark column holds exactly "*". Every exported
        // catalogue row is also listed under kind 6.
        for (int kind = 1; kind <= 5; ++kind)
            if (std::string_view(t_.Cell(row, kMarkColumns[kind - 1])) == "*")
                collections_.push_back({kind, position, number, location});
        collections_.push_back({6, position, number, location});
    }

    // Ends the line of the plain okdata that begins at start; its location.
    LocationText EndLine(std::size_t start) {
        // The location covers the line without its CRLF.
        const LocationText location = LocationOf(start, plain_.size() - start);
        plain_.append("\r\n");
        return location;
    }

    // The bytes of a split file, made empty when it is new.
    std::string& SplitFile(Split split, std::string_view name) {
        // splits_ is indexed by the Split value.
        SplitFiles& files = splits_[static_cast<std::size_t>(split)];
        auto it = files.find(name);
        if (it == files.end()) it = files.emplace(std::string(name), std::string()).first;
        return it->second;
    }

    // Sorts each collected list, writes the main index files and their split files, and adds them
    // all to index_. The member buffers are moved out, so a Builder builds one index.
    ZrIndex Files() {
        std::string singers;
        singers.reserve(singerEntries_.size() * (2 + kLocationLength));
        // Stable: singers with the same menu and stroke codes stay in export order.
        std::stable_sort(singerEntries_.begin(), singerEntries_.end(),
                         [](const SingerEntryZr& a, const SingerEntryZr& b) {
                             return a.m != b.m ? a.m < b.m : a.k < b.k;
                         });
        for (const SingerEntryZr& e : singerEntries_) {
            const char code[] = {e.m, e.k};
            const std::string_view codeText(code, sizeof code);
            AppendEntry(singers, codeText, e.location);
            AppendEntry(SplitFile(Split::Singer, codeText), codeText, e.location);
        }

        // Swaps each row for the rank of its name as it is, so letter case counts in the language
        // order.
        for (LanguageEntry& e : languageEntries_) e.nameRank = languageNames_[e.nameRank]->rank;
        std::stable_sort(languageEntries_.begin(), languageEntries_.end(),
                         [](const LanguageEntry& a, const LanguageEntry& b) {
                             if (a.language != b.language) return a.language < b.language;
                             if (a.words != b.words) return a.words < b.words;
                             if (a.strokes != b.strokes) return a.strokes < b.strokes;
                             return a.nameRank < b.nameRank;
                         });
        std::string languages;
        languages.reserve(languageEntries_.size() * (2 + kLocationLength));
        for (const LanguageEntry& e : languageEntries_) {
            const char code[] = {e.language, e.wordGroup};
            const std::string_view codeText(code, sizeof code);
            AppendEntry(languages, codeText, e.location);
            AppendEntry(SplitFile(Split::Language, codeText), codeText, e.location);
        }

        std::stable_sort(collections_.begin(), collections_.end(),
                         [](const CollectionEntry& a, const CollectionEntry& b) {
                             if (a.kind != b.kind) return a.kind < b.kind;
                             // Kind 1 is ordered by song number text, highest first, so 12000
                             // comes before 11000. Every other kind keeps export order by
                             // position.
                             if (a.kind == 1 && a.number != b.number) return a.number > b.number;
                             return a.position < b.position;
                         });
        std::string likes;
        likes.reserve(collections_.size() * (1 + kLocationLength));
        for (const CollectionEntry& e : collections_) {
            const char kind = static_cast<char>('0' + e.kind);
            const std::string_view kindText(&kind, 1);
            AppendEntry(likes, kindText, e.location);
            AppendEntry(SplitFile(Split::Like, kindText), kindText, e.location);
        }

        const auto byKey = [](const KeyEntry& a, const KeyEntry& b) {
            return a.KeyAndStrokes() < b.KeyAndStrokes();
        };
        std::stable_sort(pinyinEntries_.begin(), pinyinEntries_.end(), byKey);
        std::string pinyin;
        pinyin.reserve(pinyinEntries_.size() * (kKeyBytes + kLocationLength));
        for (const KeyEntry& e : pinyinEntries_) {
            const std::string_view key = e.Key();
            AppendEntry(pinyin, key, e.location);
            // Keys that do not begin with a letter A-Z have no split file.
            if (key[0] >= 'A' && key[0] <= 'Z')
                AppendEntry(SplitFile(Split::PinYin, key.substr(0, 1)), key, e.location);
        }
        std::stable_sort(zhuyinEntries_.begin(), zhuyinEntries_.end(), byKey);
        std::string zhuyin;
        zhuyin.reserve(zhuyinEntries_.size() * (kKeyBytes + kLocationLength));
        for (const KeyEntry& e : zhuyinEntries_) {
            AppendEntry(zhuyin, e.Key(), e.location);
            // The zhuyin index lines keep the symbol key, but the split files use its digit form
            // and are named by its first two bytes.
            const std::string digits = ZhuyinDigitKey(e.Key());
            AppendEntry(SplitFile(Split::ZhuYin, std::string_view(digits).substr(0, 2)), digits,
                        e.location);
        }

        ZrIndex& out = index_;
        const auto add = [&](std::string_view path, std::string data) {
            out.files.push_back({std::string(path), std::move(data)});
        };
        // The main files come in a fixed order, then each Split's files in name order as
        // SPEED/dir/name.zrx, the play list when there is an autolist, and last the enciphered
        // okdata.
        add(kSingers, std::move(singers));
        add(kSingerSongs, std::move(singerSongs_));
        add(kPinyin, std::move(pinyin));
        add(kZhuyin, std::move(zhuyin));
        add(kNumbers, std::move(numbers_));
        add(kLanguages, std::move(languages));
        add(kCollections, std::move(likes));
        for (Split split : kSplits)
            for (auto& [name, data] : splits_[static_cast<std::size_t>(split)])
                add(std::string(kSpeed) + "/" + std::string(SplitDirName(split)) + "/" + name +
                        ".zrx",
                    std::move(data));
        if (!s_.autolist.empty())
            add(kPlayList, PlayListText(s_.autolist, s_.settings.zrSelectedSongPlayMode));
        add(kOkdata, EncipherOkdata(plain_));
        // index_ also carries the missingMedia numbers gathered by Export.
        return std::move(index_);
    }

    struct SingerEntryZr {
        char m;
        char k;
        LocationText location;
    };

    const ZrSources& s_;
    const SongTable& t_;
    KeyCache keys_;
    // 0, 1 or 2, taken from Settings::pingYing; it decides which phonetic each row's PingYing cell
    // is read as.
    int method_ = 0;
    ZrIndex index_;
    // The okdata before enciphering; every location is taken from a start and a length in it.
    std::string plain_;
    // Groups made so far; 0 until the first song is exported.
    std::uint32_t group_ = 0;
    std::array<char, 4> groupText_{};    // the group number as its index lines give it
    std::string* groupSplit_ = nullptr;  // the SiSlist split file of the group
    // Cut singer key of the current group.
    std::string lastSingerKey_;
    std::vector<SingerEntryZr> singerEntries_;
    std::string singerSongs_;
    std::string numbers_;
    std::vector<KeyEntry> pinyinEntries_;
    std::vector<KeyEntry> zhuyinEntries_;
    std::vector<LanguageEntry> languageEntries_;
    std::vector<const KeyCache::Collated*> languageNames_;  // the names as they are, by row
    std::vector<CollectionEntry> collections_;
    std::array<SplitFiles, kSplits.size()> splits_;
};

}  // namespace

// A fresh Builder per call, since Build moves its buffers out.
ZrIndex BuildZrIndex(const ZrSources& sources, const std::function<void(int)>& progress) {
    return Builder(sources).Build(progress);
}

}  // namespace songdisk::zr
