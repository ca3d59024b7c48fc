// Library: everything the program holds for one library directory, from start-up to the end:
// the store (the catalogue, AllSong, the list files' copies, the singer picker, the lock and the
// observers), the settings, the singer database and the text tables, and the services given
// from outside. No globals: tests open several side by side.
//
// The store's parts change only through the song operations (store/song_operations.h); the
// library hands out const views of them.
#pragma once

#include <filesystem>

#include "catalogue/settings.h"
#include "intake/intake_context.h"
#include "intake/singer_database.h"
#include "platform/sound.h"
#include "store/store.h"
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
    // The services given from outside: a command that only looks uses them too.
    Clock& clock() const { return clock_; }
    Prompts& prompts() const { return prompts_; }
    SoundPlayer& sound() const { return *sound_; }

    // The store: the one writer of the catalogue, AllSong, the lists and the singer picker.
    Store& store() { return store_; }
    const Store& store() const { return store_; }

    // Views of the store's parts.
    const SongTable& allSong() const { return store_.allSong(); }
    const ListState& lists() const { return store_.lists(); }
    SongEvents& events() { return store_.events(); }
    const CatalogueFile& catalogue() const { return store_.catalogue(); }
    const SingerPicker& singerPicker() const { return store_.singerPicker(); }
    const LocaleCollator& collator() const { return store_.collator(); }
    const ListContext& listContext() const { return store_.listContext(); }
    // Opened only to look: nothing is written, and every change is refused.
    bool readOnly() const { return store_.readOnly(); }

    // The settings in effect (the settings dialog and a command's options change them).
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // The tables read at start-up; the singer page of the settings edits the database.
    SingerDatabase& singerDatabase() { return singerDatabase_; }
    const SingerDatabase& singerDatabase() const { return singerDatabase_; }
    PhoneticTable& phoneticTable() { return phoneticTable_; }
    const PhoneticTable& phoneticTable() const { return phoneticTable_; }
    const KanaTables& kana() const { return kana_; }

    // What the intake works on, made of this library's parts.
    const IntakeContext& intakeContext() const { return intakeContext_; }

    // The start-up has run to its end (the closing questions are asked only then).
    bool startupSucceeded() const { return startupSucceeded_; }
    // The list directory exists or was made.
    bool listDirectoryReady() const { return listDirectoryReady_; }

private:
    friend class LibraryLoader;       // start-up: tables, singers and flags
    friend struct LibraryTestAccess;  // the tests' fixtures

    std::filesystem::path root_;
    Clock& clock_;
    Prompts& prompts_;
    SystemSoundPlayer systemSound_;
    SoundPlayer* sound_;

    Settings settings_;
    SingerDatabase singerDatabase_;
    PhoneticTable phoneticTable_;
    KanaTables kana_;  // the kanji and kana lists of the Japanese codes
    Store store_;
    IntakeContext intakeContext_;

    bool listDirectoryReady_ = false;
    bool startupSucceeded_ = false;
};

}  // namespace songdisk
