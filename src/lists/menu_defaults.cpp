/*
 * Builds the default contents of the three menu files from the text table and writes the missing
 * or outdated ones at start-up. DefaultMenuText assembles the lines: a header, the main entries,
 * then the sub-menu groups, each closed by a separator line, and last the ";" line. It joins them
 * with CR LF. WriteDefaultMenu saves that text under the file's name, and WriteDefaultMenuFiles
 * decides which files need it.
 */
#include "lists/menu_defaults.h"

#include <initializer_list>
#include <vector>

#include "platform/files.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// The final empty return is reached only by a MenuFile value outside the three cases, since the
// switch has no default.
const char* FileName(MenuFile file) {
    switch (file) {
        case MenuFile::Mlist:
            return "mlist.txt";
        case MenuFile::Mlist1:
            return "mlist1.txt";
        case MenuFile::Mlist3:
            return "3Mlist.txt";
    }
    return "";
}

void Add(std::vector<std::string>& lines, std::initializer_list<Txt> ids) {
    for (Txt id : ids) lines.push_back(T(id));
}

}  // namespace

std::string DefaultMenuText(MenuFile file) {
    const std::string stars = "**********";
    const std::string blanks(10, ' ');
    std::vector<std::string> lines;
    const auto singers = {Txt::MenuSinger1, Txt::MenuSinger2, Txt::MenuSinger3, Txt::MenuSinger4,
                          Txt::MenuSinger5};
    const auto languages = {Txt::MenuLanguage1, Txt::MenuLanguage2, Txt::MenuLanguage3,
                            Txt::MenuLanguage4, Txt::MenuLanguage5};
    const auto words = {Txt::MenuWords1, Txt::MenuWords2, Txt::MenuWords3, Txt::MenuWords4,
                        Txt::MenuWords5};
    const auto collections = {Txt::MenuCollection1, Txt::MenuCollection2, Txt::MenuCollection3,
                              Txt::MenuCollection4, Txt::MenuCollection5};
    if (file == MenuFile::Mlist || file == MenuFile::Mlist1) {
        Add(lines, {Txt::MenuHeaderPlain, Txt::MenuMainSinger, Txt::MenuMainLanguage,
                    Txt::MenuMainWords, Txt::MenuMainNumber,
                    file == MenuFile::Mlist ? Txt::MenuMainPhonetic : Txt::MenuMainCollections});
        lines.push_back(stars);
        Add(lines, singers);
        lines.push_back(stars);
        Add(lines, languages);
        lines.push_back(stars);
        Add(lines, words);
        lines.push_back(stars);
        if (file == MenuFile::Mlist1) {
            // Each line is the digit and nine blanks, ten bytes like the separators, for example
            // "1" followed by nine spaces.
            for (char d = '1'; d <= '5'; ++d) lines.push_back(std::string(1, d) + "         ");
            lines.push_back(stars);
            Add(lines, collections);
            lines.push_back(stars);
        }
    } else {
        // Six lines come first, header and five main entries, then five groups of five, each
        // closed by ten blanks: class 8-12, languages 14-18, collections 20-24, strokes 26-30 and
        // words 32-36.
        Add(lines, {Txt::MenuHeader3, Txt::Menu3MainSinger, Txt::Menu3MainLanguage,
                    Txt::Menu3MainCollections, Txt::Menu3MainNumber, Txt::Menu3MainPhonetic});
        lines.push_back(blanks);
        Add(lines, {Txt::Menu3Class1, Txt::Menu3Class2, Txt::Menu3Class3, Txt::Menu3Class4,
                    Txt::Menu3Class5});
        lines.push_back(blanks);
        Add(lines, languages);
        lines.push_back(blanks);
        Add(lines, collections);
        lines.push_back(blanks);
        Add(lines, {Txt::Menu3Strokes1, Txt::Menu3Strokes2, Txt::Menu3Strokes3, Txt::Menu3Strokes4,
                    Txt::Menu3Strokes5});
        lines.push_back(blanks);
        Add(lines, words);
        lines.push_back(blanks);
    }
    lines.push_back(";");
    return JoinLinesCrLf(lines);
}

bool WriteDefaultMenu(const std::filesystem::path& listDir, MenuFile file) {
    return WriteFileAtomic(listDir / FileName(file), DefaultMenuText(file));
}

bool WriteDefaultMenuFiles(const std::filesystem::path& listDir) {
    const auto mlist = listDir / FileName(MenuFile::Mlist);
    bool writeMlist = true;
    if (auto data = ReadFile(mlist)) {
        const auto lines = SplitLines(*data);
        // The sixth line is index 5. A file with fewer lines, or whose sixth line is not the
        // phonetic entry's text, is replaced. An unreadable file leaves writeMlist true and is
        // written too.
        writeMlist = lines.size() < 6 || lines[5] != T(Txt::MenuMainPhonetic);
    }
    // The write call stands before "&& ok", so every later file is still tried after an earlier
    // failure and the result still reports it.
    bool ok = !writeMlist || WriteDefaultMenu(listDir, MenuFile::Mlist);
    // These two are looked up by a case-insensitive name match; mlist.txt and MenuTopSet.zrx by
    // their exact path.
    for (MenuFile f : {MenuFile::Mlist1, MenuFile::Mlist3})
        if (!FileExistsIgnoringCase(listDir, FileName(f))) ok = WriteDefaultMenu(listDir, f) && ok;
    const auto topSet = listDir / "MenuTopSet.zrx";
    if (!FileExists(topSet)) ok = WriteFileAtomic(topSet, "03\r\n") && ok;
    return ok;
}

}  // namespace songdisk
