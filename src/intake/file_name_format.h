// Reading a song name, a singer and the two classes out of the path of a media file, under the
// file-name format chosen in the settings (SongNameFormat, SelfDefine1-8).
//
// The parser works on the path's Big5 text in the Windows form, folders separated by "\"; a
// path as the system gives it is brought into that form once, by WindowsFormOfPath.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "text/codec.h"

namespace songdisk {

class Prompts;
class SingerPicker;
struct SingerDatabase;
struct Settings;

// The format codes stored under SongNameFormat.
enum FileNameFormat {
    kFormatOriginal1 = 0,                // file name; bracketed parts removed
    kFormatNameSingerClassLanguage = 1,  // 歌名_歌手名稱&&歌手名稱_性別_語言.xxx
    kFormatLanguageClassFolders = 2,     // 語言/性別/歌名_歌手名稱&&歌手名稱.xxx
    kFormatClassLanguageFolders = 3,     // 性別/語言/歌名_歌手名稱&&歌手名稱.xxx
    kFormatSingerFoldersFiles = 4,       // 語言/性別/歌手名稱/歌名.xxx, files chosen
    kFormatSingerFoldersFolder = 5,      // the same, a language folder chosen
    kFormatCustomFolders = 6,            // SelfDefine1-4
    kFormatCustomFile = 7,               // SelfDefine5-8
    kFormatOriginal2 = 8,                // file name; bracketed parts kept
};

struct ParsedFileName {
    std::string name;    // Big5; never empty ("無歌名")
    std::string singer;  // Big5, several singers separated by spaces; never empty ("佚名")
    int singerClass = 5;
    int songClass = 5;
    bool recognised = false;  // the singer is known (some formats: always true)
    bool formBroken = false;  // the custom folder form has no valid file part (reported)
};

// The Big5 text of path with every "/" turned into "\". A path that Big5 cannot hold is
// reported (NotBig5Message) and gives nothing.
std::optional<std::string> WindowsFormOfPath(const std::filesystem::path& path, Prompts& prompts);
// The same conversion without a message: ok is false when Big5 cannot hold the path.
Big5Result WindowsForm(const std::filesystem::path& path);

// Parses the Windows-form path of a media file under settings.songNameFormat (an unknown code
// is read as format 0). Known singers are those of the picker and the singer database.
// Prompts shows the one error parsing has: the custom folder form without its file part.
ParsedFileName ParseMediaFileName(std::string_view windowsPath, const Settings& settings,
                                  const SingerPicker& picker, const SingerDatabase& database,
                                  Prompts& prompts);

// The two lines shown above the add form: the kind of format ("檔名判斷格式: 檔案形式", ...)
// and the format itself ("原始設定1", "歌名_歌手名稱&&歌手名稱_性別_語言.xxx", or the chosen pieces
// of a custom form). Big5.
struct FileNameFormatLabel {
    std::string kind;
    std::string format;
};
FileNameFormatLabel DescribeFileNameFormat(const Settings& settings);

}  // namespace songdisk
