// Putting the ZR index into the list directory.
#include <algorithm>
#include <set>

#include "lists/zr_export.h"
#include "lists/zr_files.h"
#include "lists/zr_menu.h"
#include "platform/files.h"
#include "text/big5.h"

namespace songdisk::zr {
namespace {

namespace fs = std::filesystem;

// The names of the files directly in dir.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) names.push_back(it->path().filename().string());
    }
    return names;
}

// The old files of the index that the new ones do not replace by name: in the list directory
// the index files under any letter case (and the plain okdata of earlier exports), in the
// SPEED directories every split file. okdata.zrx always goes, so it is taken away first.
std::vector<fs::path> OldFiles(const fs::path& listDir, const std::set<std::string>& written) {
    std::vector<fs::path> old;
    std::set<std::string> indexNames = {LowerBig5(kOkdataPlain), LowerBig5(kPlayList)};
    for (std::string_view name : kIndexFiles) indexNames.insert(LowerBig5(name));
    for (const std::string& name : FileNames(listDir)) {
        const std::string lower = LowerBig5(name);
        if (lower == LowerBig5(kOkdata))
            old.insert(old.begin(), listDir / name);
        else if (indexNames.count(lower) && !written.count(name))
            old.push_back(listDir / name);
    }
    for (Split split : kSplits) {
        const fs::path dir = SplitDir(listDir, split);
        const std::string prefix =
            std::string(kSpeed) + "/" + std::string(SplitDirName(split)) + "/";
        for (const std::string& name : FileNames(dir))
            if (IsSplitFileName(split, name) && !written.count(prefix + name))
                old.push_back(dir / name);
    }
    return old;
}

}  // namespace

std::optional<fs::path> MakeZrDirectories(const fs::path& listDirectory) {
    const fs::path speed = listDirectory / kSpeed;
    if (!DirExists(speed) && !CreateDirectories(speed)) return speed;
    for (Split split : kSplits) {
        const fs::path dir = SplitDir(listDirectory, split);
        if (!DirExists(dir) && !CreateDirectories(dir)) return dir;
        RemoveLeftoverTemps(dir);
    }
    RemoveLeftoverTemps(listDirectory);
    return std::nullopt;
}

std::optional<std::string> WriteZrIndex(const fs::path& listDir, const ZrIndex& index) {
    std::vector<const ZrFile*> files;
    for (const ZrFile& f : index.files) files.push_back(&f);
    const ZrFile menu{std::string(kMenu), DefaultZrMenuText()};
    if (!FileExistsIgnoringCase(listDir, kMenu)) files.insert(files.begin(), &menu);
    // okdata.zrx goes in place last, once every file that points into it is there.
    std::stable_partition(files.begin(), files.end(),
                          [](const ZrFile* f) { return f->path != kOkdata; });

    StagedFiles staged;
    std::set<std::string> written;
    for (const ZrFile* f : files) {
        const fs::path path = listDir / fs::path(f->path);
        if (!staged.Stage(path, f->data)) return CannotWriteMessage(path);
        written.insert(f->path);
    }
    if (!staged.Sync()) return CannotWriteMessage(listDir);

    for (const fs::path& old : OldFiles(listDir, written))
        if (!RemoveFile(old)) return CannotWriteMessage(old);
    for (const ZrFile* f : files) {
        const fs::path path = listDir / fs::path(f->path);
        if (!staged.Commit(path)) return CannotWriteMessage(path);
    }
    return std::nullopt;
}

}  // namespace songdisk::zr
