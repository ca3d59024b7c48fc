// The ZR index export: okdata.zrx, the data file of every song, and the index files that
// locate its lines by byte offset and length, one per way of choosing a song on the jukebox.
// Everything is rebuilt from the catalogue each time: first the bytes of every file in memory
// (BuildZrIndex), then the files (WriteZrIndex), all written under temporary names and put
// in place only when every one of them is complete.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/zr_duets.h"

namespace songdisk {

class KanaTables;
class LocaleCollator;
class PhoneticTable;
class SongTable;
struct Settings;

namespace zr {

// What the export is made from.
struct ZrSources {
    const SongTable& allSong;
    const Settings& settings;  // the phonetic method and the Zr Setting keys
    const PhoneticTable& phoneticTable;
    const KanaTables& kana;
    const LocaleCollator& collator;
    const std::vector<std::string>& autolist;  // the selected songs' numbers
    SingerClassLookup singerClassOf;
    // The name (Big5) of the song's media file in its directory DDD; empty when it has none.
    std::function<std::string(std::string_view songNumber)> mediaFileOf;
};

struct ZrFile {
    std::string path;  // below the list directory, "/" between the parts
    std::string data;
};

struct ZrIndex {
    // Every file of the index: the index files, the split files under SPEED, PlayList.zrx when
    // songs are selected, and okdata.zrx (enciphered) last.
    std::vector<ZrFile> files;
    // The songs left out for want of a media file, in export order (a duet may be missing
    // under each of its singers).
    std::vector<std::string> missingMedia;
};

// The bytes of the whole index. progress, when set, hears 0..100 as the songs are exported.
ZrIndex BuildZrIndex(const ZrSources& sources, const std::function<void(int)>& progress = {});

// Makes SPEED and its seven subdirectories in the list directory where they are missing and
// clears them of temporary files a stopped export left. The directory that could not be
// made, or nothing.
std::optional<std::filesystem::path> MakeZrDirectories(const std::filesystem::path& listDirectory);

// Puts the index into the list directory. Every file is first written under a temporary name
// and made durable; only then are the old index files taken away (okdata.zrx first, so that
// a jukebox never finds a data file beside index files that do not belong to it), the new
// ones renamed into place and okdata.zrx last. menu.zrx is written only when it is missing;
// PlayList.zrx is removed when the index has none. Gives the message (Big5) for the file that
// could not be written, or nothing when everything is in place. A failure before the old
// files are touched leaves them as they were; a later one leaves no okdata.zrx.
std::optional<std::string> WriteZrIndex(const std::filesystem::path& listDirectory,
                                        const ZrIndex& index);

}  // namespace zr
}  // namespace songdisk
