// What the list operations work on: the in-memory lists, the catalogue's rows they are made
// from, and where and whether to write them.
#pragma once

#include <filesystem>

namespace songdisk {

struct CatalogueFlags;
struct ListState;
struct Settings;
class LocaleCollator;
class SongTable;

struct ListContext {
    const CatalogueFlags& flags;  // writes suspended: the writers write nothing
    std::filesystem::path listDirectory;
    const SongTable& allSong;
    ListState& lists;
    const Settings& settings;  // the phonetic method
    const LocaleCollator& collator;
};

}  // namespace songdisk
