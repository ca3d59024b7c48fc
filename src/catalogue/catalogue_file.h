// The catalogue file song.qj2: conversion of older files, the load check with its repair,
// and the in-place writes of single records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/record.h"
#include "text/lines.h"

namespace songdisk {

class Clock;
class Prompts;

inline constexpr const char* kCatalogueName = "song.qj2";
inline constexpr const char* kLegacyCatalogueName = "song.qj";
inline constexpr const char* kOldestCatalogueName = "song1.txt";

// How the writers below the store treat the disk; only the store that owns them changes them.
struct CatalogueFlags {
    // While set (the catalogue being read, a library opened to look), the fixed-length line
    // writers write nothing.
    bool writesSuspended = false;
    // While set, record writes make no ".bak" copy of the catalogue.
    bool backupSuspended = false;
    // What the list writers of the running change could not write (a message each, Big5): the
    // change reports them when it ends, and the next start writes every list whole again.
    mutable std::vector<std::string> unwrittenLists;
};
// Flags of a catalogue file used on its own: every write goes to the disk.
const CatalogueFlags& WritingFlags();

// Writes text plus CR LF as fixed-length line `index` of the file (created when missing).
[[nodiscard]] bool WriteStringToFile(const CatalogueFlags& flags, Prompts& prompts,
                                     const std::filesystem::path& path, std::string_view text,
                                     std::size_t index);

class CatalogueFile {
public:
    CatalogueFile(std::filesystem::path root, Clock& clock,
                  const CatalogueFlags& flags = WritingFlags());

    const CatalogueFlags& flags() const { return flags_; }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Path() const;
    std::filesystem::path BakPath() const;
    std::filesystem::path BackupPath() const;

    // The four start-up steps that bring older catalogue files into song.qj2.
    void ConvertOlderFiles(Prompts& prompts);
    // song.qj into a new plain song.qj2. False when song.qj2 could not be written.
    [[nodiscard]] bool ConvertLegacyCatalogue(Prompts& prompts);
    // The load check and repair. False stops the start-up; the file is then unchanged.
    // lookOnly: nothing is written; a catalogue that the check would repair or convert is
    // reported with what would be done, and false returned.
    [[nodiscard]] bool CheckCatalogue(Prompts& prompts, bool lookOnly = false);
    // Scrambles a catalogue that is still plain, and saves it with its ".backup" copy.
    [[nodiscard]] bool ScramblePlainCatalogue(Prompts& prompts);
    // Reads the catalogue for a look without the load check's repair: its lines unscrambled
    // (a plain catalogue as it is) become the text TakeCheckedText gives next, whatever their
    // lengths. False, after an error, when the file cannot be read or a line has no song number.
    // Nothing is written.
    [[nodiscard]] bool ReadUnrepaired(Prompts& prompts);
    // The catalogue's text as the last check read it, its lines unscrambled, when the file
    // has not been written since and needed no repair; given out once, with where its lines lie.
    struct CheckedText {
        std::string text;
        std::vector<LineSpan> lines;
    };
    std::optional<CheckedText> TakeCheckedText();

    // The records as stored, unscrambled; nothing when the file cannot be read.
    std::optional<std::vector<SongRecord>> ReadRecords() const;

    // Rewrites line `row` from the record, after a ".bak" copy unless suspended. When the copy
    // cannot be made the record is left as it was (reported): no change without its way back.
    [[nodiscard]] bool WriteRecord(Prompts& prompts, std::size_t row, const SongRecord& record);
    // Appends the record as line `row`, which must be the last row; false, with the file as it
    // was, when the ".bak" copy or the append failed.
    [[nodiscard]] bool AppendRecord(std::size_t row, const SongRecord& record);

    // Cuts the file after `count` lines, after a ".bak" copy unless suspended. False when the
    // copy or the cut failed (the file is then as it was).
    [[nodiscard]] bool CutRecords(std::size_t count);

    // A new name beside the catalogue, dated, for the file as it was before a repair that cuts
    // bytes ("song.qj2.20261212-201500.orig").
    std::filesystem::path OriginalCopyPath() const;
    // The lines that follow a load-check error: the file, and the ".bak" copy when there is one.
    std::string LoadCheckNote() const;

    // Makes the ".bak" copy equal to the catalogue, unless backups are suspended. The first copy
    // of a run is a whole one, unless the run before left a note of the lines the ".bak" lacks
    // and neither file changed since; later ones write only the lines that changed since (falling
    // back to a whole copy when that fails or the ".bak" is not the size it was left at). False
    // when the copy failed.
    [[nodiscard]] bool MakeBak();
    // Notes, for the next run, which lines the ".bak" copy lacks, with what both files are now
    // (see FileIdentity). Called when a change of the catalogue is complete; a note that cannot
    // be written only costs the next run a whole copy.
    void SaveBakState() const;
    // The note of SaveBakState, a hidden file beside the catalogue.
    std::filesystem::path BakStatePath() const;
    // Line `row` of the catalogue file is about to change in place: the next ".bak" copy takes
    // it. Every in-place write of the file notes its rows, suspended backups or not.
    void NoteRowChanging(std::size_t row);
    // The catalogue file was replaced or renamed: the next ".bak" copy is a whole one.
    void NoteFileReplaced();
    // The error for a ".bak" copy that failed, with the system's reason.
    std::string BakFailedMessage() const;

private:
    // Brings a ".bak" copy that was made in this run up to date by writing the changed lines.
    [[nodiscard]] bool PatchBak();
    // Takes over what the note of an earlier run says the ".bak" copy lacks, when the note
    // still fits both files.
    void LoadBakState();

    // The song number and class fields of line n (0-based) of a 125-byte record line; false
    // after telling the operator what is wrong.
    [[nodiscard]] bool CheckRecordClasses(Prompts& prompts, std::size_t n,
                                          std::string_view line) const;

    std::filesystem::path root_;
    const CatalogueFlags& flags_;
    std::optional<CheckedText> checkedText_;
    bool checkedWasPlain_ = false;
    Clock& clock_;
    // What the ".bak" copy holds: while bakKnown_, the catalogue's bytes but for the lines in
    // changedRows_, and bakSize_ bytes in all.
    bool bakKnown_ = false;
    std::uint64_t bakSize_ = 0;
    std::vector<std::size_t> changedRows_;  // unsorted, with repeats until the next copy
    std::size_t changedRowsKept_ = 0;       // size of changedRows_ after its last tidying
};

}  // namespace songdisk
