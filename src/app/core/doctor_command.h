// The health check of a library disk ("歌庫健康檢查", songdisk-cli doctor): every check of
// maintenance/doctor.h run on one library, and the repair of what is safe to repair.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maintenance/doctor.h"

namespace songdisk {

class Library;

struct DoctorReport {
    std::vector<Finding> findings;  // in the order catalogue, media, lists, settings
    bool catalogueRead = false;     // AllSong holds the catalogue (the song checks ran)

    // True when every finding is one for information only.
    [[nodiscard]] bool Clean() const {
        for (const Finding& f : findings)
            if (!IsInformation(f.kind)) return false;
        return true;
    }
};

// Runs every check. With readFirst the library is read as it is on the disk (ReadLibrary),
// changing nothing; without, the library must be open already and its AllSong and lists are
// taken as they are. Nothing is written either way.
DoctorReport CheckLibraryHealth(Library& lib, bool readFirst);

// Repairs what the report found and is safe to repair, and only that: finishes a stopped
// command from its note as the start-up does (a delete the operator started is completed; a
// note that does not fit the library is set aside), removes the program's own temporary
// files, moves files of no song into a dated folder of the library (never deleting one),
// renames media files to carry the catalogue's volume and channel, rebuilds the list files
// from a catalogue that loads and writes the missing menu files. Values the operator may have
// typed (strokes, word counts, phonetic codes) are never changed. Each line (Big5) tells what
// was done, or what could not be.
std::vector<std::string> RepairLibrary(Library& lib, const DoctorReport& report);

// "KIND: where: what", Big5.
std::string FindingLine(const Finding& finding);
// The report as lines: one a finding, then the count; or the clean notice.
std::vector<std::string> DoctorReportLines(const DoctorReport& report);

// The notes that the program's commands keep while they change media files and records; a note
// on the disk is a command that was stopped half-way. Each is found and finished here, so a
// new command's note is added to this one table.
struct JournalFile {
    std::string_view name;  // in the library directory
    // Finishes the stopped command; false when the note is still there or was set aside.
    bool (*finish)(Library& lib);
};
const std::vector<JournalFile>& JournalFiles();
std::vector<Finding> CheckJournals(const Library& lib);

}  // namespace songdisk
