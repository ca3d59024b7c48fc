// Opening a library: the start-up sequence of the program, which every front end runs before
// it works on the catalogue.
#pragma once

#include <functional>

#include "platform/clock.h"
#include "platform/library_lock.h"

namespace songdisk {

class Library;

// Places in the sequence that belong to the desktop program and the online services. Each
// runs at its place when set.
struct StartupHooks {
    std::function<void()> serverProbe;         // send the reachability probe
    std::function<void()> windowSetup;         // the main window and its grid
    std::function<void()> serverChecks;        // wait for the probe; message and update checks
    std::function<void()> fillSingerChooser;   // the add form's singer chooser
    std::function<void()> spreadsheetConnect;  // the song books' spreadsheet program
};

// Takes the library's lock for this program's writes, waiting up to `wait` for another program
// that holds it. Busy: another program writes the library. Unavailable: no lock could be made
// (no library in the directory, or a disk that takes no new file); the start-up goes on
// without one and says what is wrong when it matters.
[[nodiscard]] LibraryLock::Result LockLibrary(Library& lib,
                                              Clock::Duration wait = Clock::Duration(0));

// Runs the start-up sequence on lib. False when it stopped (the reason has been shown);
// nothing already on the disk is lost then. The observers hear CatalogueReset once the
// catalogue is read. A library opened for writing takes the lock first unless it holds it
// (another program holding it stops the start-up with a message); one opened read-only
// (Store::OpenReadOnly) is only read, as ReadLibrary reads it.
[[nodiscard]] bool OpenLibrary(Library& lib, const StartupHooks& hooks = {});

// Reads a library without writing anything to it: the settings, singer.bin and the catalogue,
// filling AllSong and the lists in memory as the start-up fills them. No conversion of older
// files, no repair by the load check, no list or menu file written, nothing left over removed:
// what a look at the disk (the health check, a preview) needs. The catalogue's writes stay
// suspended. False, after an error, when song.qj2 is missing or has a line without a song
// number.
[[nodiscard]] bool ReadLibrary(Library& lib);
// ReadLibrary's first part: the settings and singer.bin (whose load messages are not shown),
// AllSong left empty.
void ReadSettingsAndSingers(Library& lib);

// What a command needs of a library that may have no catalogue yet: the settings, singer.bin
// and the singer picker made from it, so that names can be tried on media files before any
// catalogue exists.
void LoadSettingsAndSingers(Library& lib);

}  // namespace songdisk
