/*
 * Reads a song's name, singer and classes out of a media file's path under the library's file-name
 * format. WindowsForm turns the path into Big5 with backslashes. ParseMediaFileName then hands
 * either the bare file name or the whole path to the parser of the chosen format, and SettleTexts
 * finishes every result. FindByte positions are 1-based, with 0 for not found, so the helpers
 * subtract one before cutting.
 */
#include "intake/file_name_format.h"

#include <vector>

#include "catalogue/settings.h"
#include "intake/file_name_heuristic.h"
#include "intake/file_name_keywords.h"
#include "intake/singer_picker.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {
namespace {

constexpr std::size_t kAll = static_cast<std::size_t>(-1);

// The pieces of text between single-byte ch characters, at most maxPieces of them: the last
// one runs to the end of the text.
std::vector<std::string_view> SplitAtByte(std::string_view text, char ch,
                                          std::size_t maxPieces = kAll) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;  // 0-based start of the current piece
    while (pieces.size() + 1 < maxPieces) {
        const std::size_t p = FindByte(text, start + 1, ch);
        if (p == 0) break;
        // p is the 1-based position of the separator, so the piece ends one byte before it and the
        // next piece starts right after it. "a_b_c" gives "a", "b", "c"; with maxPieces 2 it gives
        // "a" and "b_c".
        pieces.push_back(text.substr(start, p - 1 - start));
        start = p;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The n-th piece counted from the end (1 the last); empty when the path has fewer.
std::string_view FromEnd(const std::vector<std::string_view>& pieces, std::size_t n) {
    return n <= pieces.size() ? pieces[pieces.size() - n] : std::string_view();
}

// The text before its first single-byte ".".
std::string_view BeforeFirstDot(std::string_view text) {
    const std::size_t p = FindByte(text, 1, '.');
    return p == 0 ? text : text.substr(0, p - 1);
}

// The text before its last single-byte ".".
std::string_view WithoutExtension(std::string_view fileName) {
    std::size_t last = 0;
    // Keeps the last dot found: "a.b.mpg" ends with last 4 and so gives "a.b". A name with no dot
    // is returned whole.
    for (std::size_t p = FindByte(fileName, 1, '.'); p != 0; p = FindByte(fileName, p + 1, '.'))
        last = p;
    return last == 0 ? fileName : fileName.substr(0, last - 1);
}

// Several singers in a folder or file-name piece: "&" and "_" become spaces.
std::string SpacedFolderSingers(std::string_view text) {
    return ReplaceByte(ReplaceByte(text, '&', ' '), '_', ' ');
}

bool IsKnown(std::string_view singer, const SingerPicker& picker, const SingerDatabase& database) {
    return !FindKnownSinger(singer, picker, database, 0, 0).singer.empty();
}

// 歌名_歌手名稱&&歌手名稱_性別_語言, on the file name.
ParsedFileName ParseNameSingerClassLanguage(std::string_view fileName, const SingerPicker& picker,
                                            const SingerDatabase& database) {
    ParsedFileName r;
    r.name = std::string(fileName);
    // At most four pieces, so any further "_" stays inside the language piece. With no "_", the
    // whole name is the song name, the singer stays empty and recognised stays false.
    const std::vector<std::string_view> pieces = SplitAtByte(fileName, '_', 4);
    if (pieces.size() < 2) return r;
    r.name = std::string(pieces[0]);
    // Both "&" of "&&" become spaces, so two singers end up two spaces apart.
    r.singer = ReplaceByte(pieces[1], '&', ' ');
    r.recognised = IsKnown(r.singer, picker, database);
    if (pieces.size() >= 3) r.singerClass = SingerClassOfKeywords(pieces[2]);
    if (pieces.size() >= 4) r.songClass = SongClassOfKeywords(pieces[3]);
    return r;
}

// 語言/性別/歌名_歌手名稱&&歌手名稱.xxx and 性別/語言/..., on the path.
ParsedFileName ParseClassFolders(std::string_view path, bool languageOutside,
                                 const SingerPicker& picker, const SingerDatabase& database) {
    const std::vector<std::string_view> pieces = SplitAtByte(path, '\\');
    const std::string_view file = FromEnd(pieces, 1);
    ParsedFileName r;
    // languageOutside (語言/性別/...) puts the singer-class folder right above the file and the
    // language folder above that; the other form swaps the two.
    r.singerClass = SingerClassOfKeywords(FromEnd(pieces, languageOutside ? 2 : 3));
    r.songClass = SongClassOfKeywords(FromEnd(pieces, languageOutside ? 3 : 2));
    // This form works on the raw path, so "-" does not separate here. A file with no "_" keeps its
    // whole last piece, extension included, as the name.
    const std::size_t underscore = FindByte(file, 1, '_');
    if (underscore == 0) {
        r.name = std::string(file);
        return r;
    }
    r.name = std::string(file.substr(0, underscore - 1));
    // Cut after the "_" and at the first dot: "情歌_歌手A&&歌手B.mpg" gives name "情歌" and singer "歌手A
    // 歌手B".
    r.singer = ReplaceByte(BeforeFirstDot(file.substr(underscore)), '&', ' ');
    r.recognised = IsKnown(r.singer, picker, database);
    return r;
}

// 語言/性別/歌手名稱/歌名.xxx, on the path.
ParsedFileName ParseSingerFolders(std::string_view path) {
    const std::vector<std::string_view> pieces = SplitAtByte(path, '\\');
    ParsedFileName r;
    r.name = std::string(BeforeFirstDot(FromEnd(pieces, 1)));
    r.singer = SpacedFolderSingers(FromEnd(pieces, 2));
    r.singerClass = SingerClassOfKeywords(FromEnd(pieces, 3));
    r.songClass = SongClassOfKeywords(FromEnd(pieces, 4));
    r.recognised = true;
    return r;
}

// The custom folder form: up to three folder levels (SelfDefine1-3: 1 language, 2 singer
// class, 3 singer) above the file (SelfDefine4: 0 歌名, 1 歌手_歌名, 2 歌手-歌名, 3 歌名_歌手,
// 4 歌名-歌手).
ParsedFileName ParseCustomFolders(std::string_view path, const Settings& settings,
                                  Prompts& prompts) {
    ParsedFileName r;
    const int filePart = settings.selfDefine[3];
    // Checked before anything else. An out-of-range file part reports an error and returns an
    // empty result, which SettleTexts turns into the default name and singer.
    if (filePart < 0 || filePart > 4) {
        prompts.ShowError(T(Txt::CustomFolderFormBroken));
        r.formBroken = true;
        return r;
    }
    std::vector<int> folderKinds;
    for (std::size_t i = 0; i < 3; ++i) {
        const int kind = settings.selfDefine[i];
        // Kinds outside 1-3 mark an unused level and are left out; the kinds that remain keep
        // their order from the outermost folder.
        if (kind >= 1 && kind <= 3) folderKinds.push_back(kind);
    }
    const std::vector<std::string_view> pieces = SplitAtByte(path, '\\');

    const std::string_view file = pieces.back();
    std::string singer;
    r.name = std::string(BeforeFirstDot(file));
    if (filePart != 0) {
        // Parts 1 and 3 split at "_", parts 2 and 4 at "-", and parts 1 and 2 put the singer
        // first. Part 2 on "歌手-歌名.mpg" gives name "歌名" and singer "歌手". With no separator, the
        // name is the text before the first dot and the singer is empty.
        const char separator = (filePart == 1 || filePart == 3) ? '_' : '-';
        const std::size_t p = FindByte(file, 1, separator);
        if (p != 0) {
            const std::string_view before = file.substr(0, p - 1);
            const std::string_view after = BeforeFirstDot(file.substr(p));
            const bool singerFirst = filePart <= 2;
            r.name = std::string(singerFirst ? after : before);
            singer = std::string(singerFirst ? before : after);
        }
    }

    std::string_view languageFolder, classFolder;
    // Folders are paired from the file upward with the kinds taken from the last one back. With
    // SelfDefine1-3 = 1, 0, 3 and "D:\國語\歌手\x.mpg", the singer folder is "歌手" and the language
    // folder "國語". The bound can reach the first piece, which is the drive.
    for (std::size_t i = 0; i < folderKinds.size() && i + 1 < pieces.size(); ++i) {
        const std::string_view folder = pieces[pieces.size() - 2 - i];
        switch (folderKinds[folderKinds.size() - 1 - i]) {
            case 1:
                languageFolder = folder;
                break;
            case 2:
                classFolder = folder;
                break;
            default:
                // A singer folder overrides a singer read from the file name, unless the folder is
                // empty.
                if (!folder.empty()) singer = std::string(folder);
                break;
        }
    }
    r.songClass = SongClassOfKeywords(languageFolder);
    r.singerClass = SingerClassOfKeywords(classFolder);
    r.singer = SpacedFolderSingers(singer);
    r.recognised = true;
    return r;
}

// The custom file form: up to four pieces between "_" (SelfDefine5-8: 1 language, 2 singer
// class, 3 singer, 4 song name).
ParsedFileName ParseCustomFile(std::string_view fileName, const Settings& settings) {
    ParsedFileName r;
    r.recognised = true;
    const std::vector<std::string_view> pieces = SplitAtByte(fileName, '_', 4);
    std::size_t next = 0;
    // Each setting from 1 to 4 takes the next piece; any other setting takes none. SelfDefine5-8 =
    // 4, 3, 0, 1 reads "歌名_歌手_國語" as name, singer and language. Parts left unset stay empty for
    // SettleTexts.
    for (std::size_t i = 4; i < 8 && next < pieces.size(); ++i) {
        const int kind = settings.selfDefine[i];
        if (kind < 1 || kind > 4) continue;
        const std::string_view piece = pieces[next++];
        switch (kind) {
            case 1:
                r.songClass = SongClassOfKeywords(piece);
                break;
            case 2:
                r.singerClass = SingerClassOfKeywords(piece);
                break;
            case 3:
                r.singer = ReplaceByte(piece, '&', ' ');
                break;
            default:
                r.name = std::string(piece);
                break;
        }
    }
    return r;
}

// Surrounding blanks go; what is left empty takes its default text.
void SettleTexts(ParsedFileName& r) {
    r.name = TrimBlanks(r.name);
    if (r.name.empty()) r.name = T(Txt::UntitledSong);
    r.singer = TrimBlanks(r.singer);
    if (r.singer.empty()) r.singer = T(Txt::UnknownSinger);
}

}  // namespace

Big5Result WindowsForm(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    Big5Result big5 = Big5FromUtf8(std::string(u8.begin(), u8.end()));
    // Only a successful conversion is rewritten; a failed result is returned as the converter left
    // it.
    if (big5.ok) big5.text = ReplaceByte(big5.text, '/', '\\');
    return big5;
}

std::optional<std::string> WindowsFormOfPath(const std::filesystem::path& path, Prompts& prompts) {
    Big5Result big5 = WindowsForm(path);
    if (!big5.ok) {
        const std::u8string u8 = path.u8string();
        prompts.ShowError(NotBig5Message(std::string(u8.begin(), u8.end()), big5));
        return std::nullopt;
    }
    return std::move(big5.text);
}

ParsedFileName ParseMediaFileName(std::string_view windowsPath, const Settings& settings,
                                  const SingerPicker& picker, const SingerDatabase& database,
                                  Prompts& prompts) {
    // The folder forms below take the whole path. The file-name forms take this last piece without
    // its extension, with every "-" read as "_", so "歌名-歌手.mpg" parses as "歌名_歌手".
    const std::string fileName =
        ReplaceByte(WithoutExtension(SplitAtByte(windowsPath, '\\').back()), '-', '_');
    ParsedFileName r;
    switch (settings.songNameFormat) {
        case kFormatNameSingerClassLanguage:
            r = ParseNameSingerClassLanguage(fileName, picker, database);
            break;
        case kFormatLanguageClassFolders:
        case kFormatClassLanguageFolders:
            r = ParseClassFolders(windowsPath,
                                  settings.songNameFormat == kFormatLanguageClassFolders, picker,
                                  database);
            break;
        case kFormatSingerFoldersFiles:
        case kFormatSingerFoldersFolder:
            r = ParseSingerFolders(windowsPath);
            break;
        case kFormatCustomFolders:
            r = ParseCustomFolders(windowsPath, settings, prompts);
            break;
        case kFormatCustomFile:
            r = ParseCustomFile(fileName, settings);
            break;
        case kFormatOriginal2:
            r = ParseCleanedFileName(CleanFileName(fileName, false), picker, database);
            break;
        default:
            r = ParseCleanedFileName(CleanFileName(fileName, true), picker, database);
            break;
    }
    // Runs for every format, a broken custom form included, so every caller gets the default texts
    // in place of blanks.
    SettleTexts(r);
    return r;
}

}  // namespace songdisk
