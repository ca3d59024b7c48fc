// The add form: the values of the entry fields from which one song is added, and what the
// form works out by itself (the fields that follow from the song name, the fields read out of
// a clicked media file). The window only binds these values to its widgets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/record.h"

namespace songdisk {

struct IntakeContext;
class Prompts;

// The eleven items of the word-count list ("一字部" .. "十字部以上"); item + 1 is the stored count.
inline constexpr int kWordItems = 11;

struct AddForm {
    std::string songName;  // Big5, as typed
    std::string phonetic;  // the phonetic field
    int wordItem = 0;      // selected item of the word-count list, -1 for none
    std::string strokes;   // the stroke field, as typed
    std::string singer;    // the singer field
    int singerClass = 0;   // SingerClass code 1-6 of the selected radio button, 0 for none
    int songClass = 0;     // SongClass code 1-9 of the selected radio button, 0 for none
    bool fuzzy = false;    // "歌名模糊比對"
    std::string status;    // the status line "訊息:"
};

// The code that the PingYing field of a song of this class gets: the kana code for Japanese
// songs (SongClass 6), the phonetic code under the library's method otherwise.
std::string SongNameCode(const IntakeContext& ctx, std::string_view name, int songClass);

// Fills the stroke, word-count and phonetic fields from the song name, as every change of the
// name does. An empty name leaves them cleared, with the first word-count item selected.
void RecomputeNameFields(AddForm& form, const IntakeContext& ctx);
// Puts a new name into the song name field; the fields that follow from it are recomputed.
void SetSongName(AddForm& form, const IntakeContext& ctx, std::string name);

// Fills the form from a clicked media file, parsed under the library's file-name format
// whatever the parser thinks of the singer: name (recomputing its fields with the song class
// selected at that moment), singer, then the two classes. A class outside its group's range
// clears the group. False, with the form unchanged, when the path cannot be held in Big5
// (reported).
[[nodiscard]] bool FillFormFromFile(AddForm& form, const IntakeContext& ctx,
                                    const std::filesystem::path& file, Prompts& prompts);

// The record of a new song: no number (StoreSong gives it), no priority, the new mark, every
// later field empty. The singer is widened (two spaces between singers).
SongRecord NewSongRecord(std::string_view name, std::string_view phonetic, int storedWords,
                         std::string_view singer, int singerClass, int songClass,
                         std::string_view strokes);
// The record of the form's song.
SongRecord RecordFromForm(const AddForm& form);

}  // namespace songdisk
