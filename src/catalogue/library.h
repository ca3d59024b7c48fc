// Library: everything the program holds for one library directory, from start-up to the end.
// Commands are plain functions over a Library and the prompts; tests open several side by side.
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "intake/phonetic_table.h"
#include "intake/singer_database.h"
#include "intake/singer_picker.h"
#include "lists/list_state.h"
#include "platform/sound.h"
#include "text/collation.h"
#include "text/kana_tables.h"
#include "ui/core/grid_view.h"

namespace songdisk {

class Clock;

class Library {
public:
    Library(std::filesystem::path root, Clock& clock);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ListDirectory() const { return root_ / "000"; }
    Clock& clock() { return clock_; }
    SoundPlayer& sound() { return *sound_; }
    // Sounds go to the given player from now on (tests record them).
    void SetSoundPlayer(SoundPlayer& player) { sound_ = &player; }

    CatalogueFile catalogue;  // the file, with the two write flags
    Settings settings;
    SingerDatabase singerDatabase;
    PhoneticTable phoneticTable;
    KanaTables kana;  // the kanji and kana lists of the Japanese codes
    SingerPicker singerPicker;
    SongTable allSong;
    ListState lists;          // the in-memory copies of the list files and the singer table
    GridView grid;            // the rows the song grid shows, with its sort keys
    LocaleCollator collator;  // the locale order of texts

    bool diskFull = false;  // the last copy was refused for lack of space
    bool listDirectoryReady = false;
    bool startupSucceeded = false;
    int lastSingerClass = -1;
    int lastSongClass = -1;
    std::chrono::steady_clock::time_point lastClassChosenAt{};  // on the library's clock

private:
    std::filesystem::path root_;
    Clock& clock_;
    SystemSoundPlayer systemSound_;
    SoundPlayer* sound_ = &systemSound_;
};

}  // namespace songdisk
