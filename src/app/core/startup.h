// Opening a library: the start-up sequence of the program, which every front end runs before
// it works on the catalogue.
#pragma once

#include <functional>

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

// Runs the start-up sequence on lib. False when it stopped (the reason has been shown);
// nothing already on the disk is lost then. The observers hear CatalogueReset once the
// catalogue is read.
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
