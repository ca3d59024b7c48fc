// Library: everything the program holds for one library directory, from start-up to the end:
// the catalogue and its in-memory table AllSong, the list files' copies, the singer database,
// the settings and the text tables. No globals: tests open several side by side.
//
// AllSong and the lists change only through the song operations (song_operations.h), which
// write the files and tell the observers (song_events.h); everything else reads them.
#pragma once

#include <filesystem>

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_events.h"
#include "catalogue/song_table.h"
#include "intake/intake_context.h"
#include "intake/singer_database.h"
#include "intake/singer_picker.h"
#include "lists/list_context.h"
#include "lists/list_state.h"
#include "platform/sound.h"
#include "text/collation.h"
#include "text/kana_tables.h"
#include "text/phonetic_table.h"

namespace songdisk {

class Clock;
class Prompts;

// What a library is given from outside: time, the operator, sound. Injected once, here.
struct Services {
    Clock& clock;
    Prompts& prompts;  // every message, question, chooser, wait window and progress step
    SoundPlayer* sound = nullptr;  // nullptr: the system's player
};

class Library {
public:
    Library(std::filesystem::path root, Services services);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ListDirectory() const { return root_ / "000"; }
    Clock& clock() { return clock_; }
    Prompts& prompts() { return prompts_; }
    SoundPlayer& sound() { return *sound_; }

    // The catalogue table, one row per song in catalogue order.
    const SongTable& allSong() const { return allSong_; }
    // The in-memory copies of the list files and the singer table.
    const ListState& lists() const { return lists_; }
    // Observers of the changes of AllSong (a grid, a test's mirror).
    SongEvents& events() { return events_; }

    CatalogueFile& catalogue() { return catalogue_; }
    const CatalogueFile& catalogue() const { return catalogue_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // The tables read at start-up. The singer picker also learns the singers of added songs.
    SingerDatabase& singerDatabase() { return singerDatabase_; }
    const SingerDatabase& singerDatabase() const { return singerDatabase_; }
    PhoneticTable& phoneticTable() { return phoneticTable_; }
    const PhoneticTable& phoneticTable() const { return phoneticTable_; }
    KanaTables& kana() { return kana_; }
    const KanaTables& kana() const { return kana_; }
    SingerPicker& singerPicker() { return singerPicker_; }
    const SingerPicker& singerPicker() const { return singerPicker_; }
    const LocaleCollator& collator() const { return collator_; }

    // What the list operations and the intake work on, made of this library's parts.
    ListContext& listContext() { return listContext_; }
    const IntakeContext& intakeContext() const { return intakeContext_; }

    // The start-up has run to its end (the closing questions are asked only then).
    bool startupSucceeded() const { return startupSucceeded_; }
    // The list directory exists or was made.
    bool listDirectoryReady() const { return listDirectoryReady_; }

private:
    friend class SongOperations;  // the only writer of AllSong and the lists
    friend class LibraryLoader;   // start-up: tables, singers and flags

    std::filesystem::path root_;
    Clock& clock_;
    Prompts& prompts_;
    SystemSoundPlayer systemSound_;
    SoundPlayer* sound_;

    CatalogueFile catalogue_;
    Settings settings_;
    SingerDatabase singerDatabase_;
    PhoneticTable phoneticTable_;
    KanaTables kana_;  // the kanji and kana lists of the Japanese codes
    SingerPicker singerPicker_;
    SongTable allSong_;
    ListState lists_;
    LocaleCollator collator_;  // the locale order of texts
    SongEvents events_;

    ListContext listContext_;
    IntakeContext intakeContext_;

    bool listDirectoryReady_ = false;
    bool startupSucceeded_ = false;
};

}  // namespace songdisk
