// Deleting, specially deleting and replacing songs: the buttons "刪除", "選刪", "特刪" and
// "取代" and the deletion of one song that they share. Numbers stay dense: the last song takes a
// deleted song's number and its media file moves into the deleted song's place. Every change
// that moves or deletes media files is noted in the moves journal first, so that a program
// stopped half-way is finished at the next start.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/outcome.h"

namespace songdisk {

class Library;
struct MovesNote;

// Lets the preview player go of a song's media file before it moves or goes: called with each
// song number whose file a command touches (the player releases when it is the one it played).
using ReleaseMedia = std::function<void(std::string_view songNumber)>;

inline constexpr const char* kPlaceholderName = "000.jpg";

// Deletes one song: its media file goes, the last song takes its number (its file moving into
// the song's directory under that number), and the catalogue and every list shrink by one.
// False when the song is not there (no message) or a step failed (reported). Shows no
// completion message and does not refresh a grid.
[[nodiscard]] bool DeleteSong(Library& lib, std::string_view songNumber,
                              const ReleaseMedia& release = {});

// The ask dialog of "刪除": true for "Yes". Given the song's name (Big5).
using AskDeleteSong = std::function<bool(const std::string& songName)>;
// The question that a front end without the dialog asks instead: the dialog's one line.
std::string DeleteSongQuestion(std::string_view songName);

// "刪除" on the song of this number (a grid row). ask: the dialog; without one the question
// goes to the prompts.
Outcome DeleteOneSong(Library& lib, std::string_view songNumber, const AskDeleteSong& ask = {},
                      const ReleaseMedia& release = {});
// "選刪": every song marked 刪, from the last to the first.
Outcome DeleteMarkedSongs(Library& lib, const ReleaseMedia& release = {});
// "特刪" on the song of this number: its media file becomes a copy of 000\000.jpg named by its
// number, its name takes an "X" in front and 特刪 becomes "X".
Outcome SpecialDeleteOneSong(Library& lib, std::string_view songNumber,
                             const ReleaseMedia& release = {});
// "取代": the song's media file is replaced by the one selected source file (a list of the
// files selected in the source list; an empty songNumber for no song row).
Outcome ReplaceSongMedia(Library& lib, const std::vector<std::filesystem::path>& selectedSources,
                         std::string_view songNumber, const ReleaseMedia& release = {});

// For the moves journal at start-up: true when the note fits the catalogue and the disk (its
// songs and count, its files inside the library, a state before the change or reached by its
// steps). Nothing moves for a note that does not fit.
[[nodiscard]] bool DeleteNoteFits(const Library& lib, const MovesNote& note);
[[nodiscard]] bool SpecialDeleteNoteFits(const Library& lib, const MovesNote& note);
[[nodiscard]] bool ReplaceNoteFits(const Library& lib, const MovesNote& note);
[[nodiscard]] bool ReorderNoteFits(const Library& lib, const MovesNote& note);

// For the moves journal at start-up: finish the change its note describes. Each returns the
// message telling the operator what was done, or an empty text when it could not be done.
std::string FinishDelete(Library& lib, const MovesNote& note);
std::string FinishSpecialDelete(Library& lib, const MovesNote& note);
std::string FinishReplace(Library& lib, const MovesNote& note);
std::string FinishReorder(Library& lib, const MovesNote& note);

}  // namespace songdisk
