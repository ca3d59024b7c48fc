// Adding one song from the add form ("新增"), and the adding state that both ways of adding
// keep while they run.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace songdisk {

class Library;
class Prompts;
struct AddForm;
struct GridFilter;

// The main window's part in an add. While songs are added the grid is not refreshed by the
// filter controls (lib.grid.refreshSuspended); the window clears the filters that could hide a
// new song when an add starts, and rebuilds the grid and scrolls to its last rows when it ends.
// Without a window (the command line) the grid simply shows every song at the end.
struct AddingWindow {
    std::function<void()> clearHidingFilters;  // see ClearHidingFilters
    std::function<void()> refreshGrid;
};

// Unticks "只顯示特刪歌曲" and "只顯示新進歌曲" and returns the language and favourites choosers
// to "顯示所有類別" and "顯示所有收藏".
void ClearHidingFilters(GridFilter& filter);

// The adding state for the life of one command: entered when made, left (in every outcome,
// also when a question goes unanswered) when destroyed.
class AddingState {
public:
    AddingState(Library& lib, const AddingWindow& window);
    ~AddingState();
    AddingState(const AddingState&) = delete;
    AddingState& operator=(const AddingState&) = delete;

private:
    Library& lib_;
    const AddingWindow& window_;
};

// The song name as the status line shows it: its first 18 bytes and "..." when it is longer
// than 21 bytes (a double-byte character may be cut there).
std::string ShownSongName(std::string_view name);

// "新增": checks the form and the selected files, asks what needs asking, and stores the song.
// On success the name, singer, stroke and phonetic fields are cleared. form.status gets the
// result line whenever the store was tried. True when the song was added.
bool AddOneSong(Library& lib, Prompts& prompts, AddForm& form,
                std::span<const std::filesystem::path> selectedFiles,
                const AddingWindow& window = {});

}  // namespace songdisk
