/*
 * Describes the three menu pages as tables of fields and moves text between those tables and the
 * menu files. Each field knows where it loads from and which lines it writes. LayoutOf builds the
 * three layouts once. DefaultMenuPage, LoadMenuPage and AppliedMenuText walk a layout's fields in
 * the same order, so MenuPage::texts lines up with the layout's fields by index. ApplyMenuPage
 * reads each file, rewrites its lines through AppliedMenuText and saves only files whose text
 * changed.
 */
#include "lists/menu_pages.h"

#include <algorithm>
#include <array>

#include "platform/files.h"
#include "text/big5.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk::menu {
namespace {

namespace fs = std::filesystem;

// A main entry: the caption is the default line's text after its digit and blank (pages 1.0,
// 2.0) or after its bracketed number, digit and "." (page 3.0).
MenuField Main(std::string_view name, Txt text, std::size_t skip, int length, int file, int line,
               std::vector<FieldWrite> writes) {
    // Load positions are 1-based, so loadByte is skip + 1: with skip 2 the field starts at the
    // third byte, right after the digit and blank. A main field has no prefix, so its whole
    // caption is its default text.
    MenuField f;
    f.name = name;
    f.length = length;
    f.caption = T(text).substr(skip);
    f.loadFile = file;
    f.loadLine = line;
    f.loadByte = static_cast<int>(skip) + 1;
    f.writes = std::move(writes);
    return f;
}

// A sub-menu entry: a fixed prefix of the entry's digit and a blank or ".", then 8 bytes.
MenuField Sub(std::string_view name, const std::string& caption, int file, int line, int loadByte,
              std::vector<FieldWrite> writes) {
    // The prefix is the caption's first two bytes and the default text is the rest. Prefix 2 plus
    // length 8 is why the sub-menu writes use width 10 and load from byte 3.
    MenuField f;
    f.name = name;
    f.prefix = caption.substr(0, 2);
    f.length = 8;
    f.caption = TrimRightBlanks(caption);
    f.loadFile = file;
    f.loadLine = line;
    f.loadByte = loadByte;
    f.writes = std::move(writes);
    return f;
}

// Field names of one sub-menu group: base + "1" .. base + count.
constexpr std::array<std::string_view, 5> kGroup1[] = {
    {"Edit_11", "Edit_12", "Edit_13", "Edit_14", "Edit_15"},
    {"Edit_21", "Edit_22", "Edit_23", "Edit_24", "Edit_25"},
    {"Edit_31", "Edit_32", "Edit_33", "Edit_34", "Edit_35"},
    {"Edit_41", "Edit_42", "Edit_43", "Edit_44", "Edit_45"}};
constexpr std::array<std::string_view, 5> kGroup2[] = {
    {"Edit2_11", "Edit2_12", "Edit2_13", "Edit2_14", "Edit2_15"},
    {"Edit2_21", "Edit2_22", "Edit2_23", "Edit2_24", "Edit2_25"},
    {"Edit2_31", "Edit2_32", "Edit2_33", "Edit2_34", "Edit2_35"},
    {"Edit2_41", "Edit2_42", "Edit2_43", "Edit2_44", "Edit2_45"},
    {"Edit2_51", "Edit2_52", "Edit2_53", "Edit2_54", "Edit2_55"}};
// The VER 3.0 groups have six entries each, hence six names per row.
constexpr std::array<std::string_view, 6> kGroup3[] = {
    {"Edit3_11", "Edit3_12", "Edit3_13", "Edit3_14", "Edit3_15", "Edit3_16"},
    {"Edit3_21", "Edit3_22", "Edit3_23", "Edit3_24", "Edit3_25", "Edit3_26"},
    {"Edit3_31", "Edit3_32", "Edit3_33", "Edit3_34", "Edit3_35", "Edit3_36"},
    {"Edit3_41", "Edit3_42", "Edit3_43", "Edit3_44", "Edit3_45", "Edit3_46"},
    {"Edit3_51", "Edit3_52", "Edit3_53", "Edit3_54", "Edit3_55", "Edit3_56"}};

MenuPageLayout Ver1() {
    MenuPageLayout p{MenuPageId::Ver1, {"mlist.txt", "mlist1.txt"}, {}};
    const std::pair<std::string_view, Txt> shared[] = {{"Edit1", Txt::MenuMainSinger},
                                                       {"Edit2", Txt::MenuMainLanguage},
                                                       {"Edit3", Txt::MenuMainWords},
                                                       {"Edit5", Txt::MenuMainNumber}};
    int line = 2;
    for (const auto& [name, text] : shared) {
        p.fields.push_back(Main(name, text, 2, 8, 0, line, {{0, line, 2, 8}, {1, line, 2, 8}}));
        ++line;
    }
    p.fields.push_back(Main("Edit6", Txt::MenuMainPhonetic, 2, 8, 0, 6, {{0, 6, 2, 8}}));
    p.fields.push_back(Main("Edit4", Txt::MenuMainCollections, 2, 8, 1, 6, {{1, 6, 2, 8}}));
    const std::array<Txt, 5> groups[] = {
        {Txt::MenuSinger1, Txt::MenuSinger2, Txt::MenuSinger3, Txt::MenuSinger4, Txt::MenuSinger5},
        {Txt::MenuLanguage1, Txt::MenuLanguage2, Txt::MenuLanguage3, Txt::MenuLanguage4,
         Txt::MenuLanguage5},
        {Txt::MenuWords1, Txt::MenuWords2, Txt::MenuWords3, Txt::MenuWords4, Txt::MenuWords5},
        {Txt::MenuCollection1, Txt::MenuCollection2, Txt::MenuCollection3, Txt::MenuCollection4,
         Txt::MenuCollection5}};
    const int firstLines[] = {8, 14, 20, 32};
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 5; ++i) {
            const int l = firstLines[g] + i;
            // The collections are only in mlist1.txt; the other groups are in both files and
            // load from mlist.txt.
            const int file = g == 3 ? 1 : 0;
            std::vector<FieldWrite> writes;
            if (g != 3) writes.push_back({0, l, 0, 10});
            writes.push_back({1, l, 0, 10});
            p.fields.push_back(Sub(kGroup1[g][i], T(groups[g][i]), file, l, 3, std::move(writes)));
        }
    return p;
}

MenuPageLayout Ver2() {
    MenuPageLayout p{MenuPageId::Ver2, {"3Mlist.txt"}, {}};
    const std::pair<std::string_view, Txt> mains[] = {{"Edit2_1", Txt::MenuMainSinger},
                                                      {"Edit2_2", Txt::MenuMainLanguage},
                                                      {"Edit2_3", Txt::Menu3MainCollections},
                                                      {"Edit2_6", Txt::MenuMainNumber},
                                                      {"Edit2_7", Txt::MenuMainPhonetic}};
    int line = 2;
    for (const auto& [name, text] : mains) {
        p.fields.push_back(Main(name, text, 2, 8, 0, line, {{0, line, 2, 8}}));
        ++line;
    }
    const std::array<Txt, 5> groups[] = {
        {Txt::Menu3Class1, Txt::Menu3Class2, Txt::Menu3Class3, Txt::Menu3Class4, Txt::Menu3Class5},
        {Txt::MenuLanguage1, Txt::MenuLanguage2, Txt::MenuLanguage3, Txt::MenuLanguage4,
         Txt::MenuLanguage5},
        {Txt::MenuCollection1, Txt::MenuCollection2, Txt::MenuCollection3, Txt::MenuCollection4,
         Txt::MenuCollection5},
        {Txt::Menu3Strokes1, Txt::MenuPageStrokes2, Txt::Menu3Strokes3, Txt::Menu3Strokes4,
         Txt::Menu3Strokes5},
        {Txt::MenuWords1, Txt::MenuWords2, Txt::MenuWords3, Txt::MenuWords4, Txt::MenuWords5}};
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 5; ++i) {
            const int l = 8 + 6 * g + i;
            p.fields.push_back(Sub(kGroup2[g][i], T(groups[g][i]), 0, l, 3, {{0, l, 0, 10}}));
        }
    return p;
}

MenuPageLayout Ver3() {
    MenuPageLayout p{MenuPageId::Ver3, {"menu.zrx"}, {}};
    const std::string_view mains[] = {"Edit3_1", "Edit3_2", "Edit3_3",
                                      "Edit3_6", "Edit3_7", "Edit3_8"};
    for (int i = 0; i < 6; ++i) {
        const int line = 2 + i;
        const int length = mains[i] == "Edit3_6" ? 10 : 8;
        const Txt text = static_cast<Txt>(static_cast<int>(Txt::ZrMenu01) + i);
        p.fields.push_back(Main(mains[i], text, 6, length, 0, line, {{0, line, 6, length}}));
    }
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 6; ++i) {
            const int l = 9 + 7 * g + i;
            const Txt text = static_cast<Txt>(static_cast<int>(Txt::ZrMenu00) + l - 1);
            p.fields.push_back(Sub(kGroup3[g][i], T(text).substr(4), 0, l, 7, {{0, l, 4, 10}}));
        }
    return p;
}

// file is an index into layout.files, as used by loadFile and FieldWrite::file.
fs::path FilePath(const fs::path& listDir, const MenuPageLayout& layout, int file) {
    return listDir / std::string(layout.files[static_cast<std::size_t>(file)]);
}

}  // namespace

// The function-local static builds the three layouts on the first call only. The array index
// relies on MenuPageId's values 0, 1, 2 following this order.
const MenuPageLayout& LayoutOf(MenuPageId id) {
    static const MenuPageLayout layouts[] = {Ver1(), Ver2(), Ver3()};
    return layouts[static_cast<int>(id)];
}

std::string PageTitle(MenuPageId id) {
    return T(id == MenuPageId::Ver1   ? Txt::MenuPageVer1Title
             : id == MenuPageId::Ver2 ? Txt::MenuPageVer2Title
                                      : Txt::MenuPageVer3Title);
}

// A linear search that returns the first field with that name.
std::optional<std::size_t> FieldIndex(MenuPageId id, std::string_view name) {
    const auto& fields = LayoutOf(id).fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    return std::nullopt;
}

// Counts bytes: FitText("abcdef", 4) gives "abcd" and FitText("ab", 4) gives "ab" and two blanks.
std::string FitText(std::string_view text, std::size_t n) {
    std::string fitted(text.substr(0, std::min(n, text.size())));
    fitted.resize(n, ' ');
    return fitted;
}

MenuPage DefaultMenuPage(MenuPageId id) {
    MenuPage page{id, {}};
    for (const MenuField& f : LayoutOf(id).fields)
        page.texts.push_back(f.caption.substr(std::min(f.prefix.size(), f.caption.size())));
    return page;
}

MenuPage LoadMenuPage(const fs::path& listDir, MenuPageId id) {
    const MenuPageLayout& layout = LayoutOf(id);
    MenuPage page = DefaultMenuPage(id);
    // One slot per file of the layout. An unreadable file leaves nullopt, and its fields keep the
    // defaults set above.
    std::vector<std::optional<std::vector<std::string>>> files;
    for (int i = 0; i < static_cast<int>(layout.files.size()); ++i) {
        const auto data = ReadFile(FilePath(listDir, layout, i));
        files.push_back(data ? std::optional(SplitLines(*data)) : std::nullopt);
    }
    for (std::size_t k = 0; k < layout.fields.size(); ++k) {
        const MenuField& f = layout.fields[k];
        const auto& lines = files[static_cast<std::size_t>(f.loadFile)];
        if (!lines) continue;
        std::string text;
        // loadLine is 1-based, so line n exists when n is at most the line count. A missing line,
        // or one ending before loadByte, leaves the text empty instead of the default. substr
        // clips a short line to what it holds.
        if (static_cast<std::size_t>(f.loadLine) <= lines->size()) {
            const std::string& line = (*lines)[static_cast<std::size_t>(f.loadLine - 1)];
            const std::size_t from = static_cast<std::size_t>(f.loadByte - 1);
            if (from < line.size()) text = line.substr(from, static_cast<std::size_t>(f.length));
        }
        page.texts[k] = std::move(text);
    }
    return page;
}

std::optional<std::string> AppliedMenuText(const MenuPage& page, int file, std::string_view data) {
    const MenuPageLayout& layout = LayoutOf(page.id);
    std::vector<std::string> lines = SplitLines(data);
    // Fields are applied in layout order, so a later write to the same line replaces an earlier
    // one. The first write past the end returns nothing, leaving the whole file unwritten.
    for (std::size_t k = 0; k < layout.fields.size(); ++k)
        for (const FieldWrite& w : layout.fields[k].writes) {
            if (w.file != file) continue;
            if (static_cast<std::size_t>(w.line) > lines.size()) return std::nullopt;
            std::string& line = lines[static_cast<std::size_t>(w.line - 1)];
            const std::string kept = FitText(line, static_cast<std::size_t>(w.keep));
            const std::string text =
                layout.fields[k].prefix + (k < page.texts.size() ? page.texts[k] : "");
            line = kept + FitText(text, static_cast<std::size_t>(w.width));
        }
    return JoinLinesCrLf(lines);
}

std::vector<std::string> ApplyMenuPage(const fs::path& listDir, const MenuPage& page) {
    const MenuPageLayout& layout = LayoutOf(page.id);
    std::vector<std::string> problems;
    for (int i = 0; i < static_cast<int>(layout.files.size()); ++i) {
        const fs::path path = FilePath(listDir, layout, i);
        // Checks run in this order: missing, unreadable, too few lines, failed write. Each adds
        // one message and goes on to the next file.
        if (!FileExists(path)) {
            problems.push_back(T(Txt::MenuFileMissingPrefix) + PathText(path) +
                               T(Txt::MenuFileMissingSuffix));
            continue;
        }
        const auto data = ReadFile(path);
        if (!data) {
            problems.push_back(CannotWriteMessage(path));
            continue;
        }
        const auto text = AppliedMenuText(page, i, *data);
        if (!text) {
            problems.push_back(T(Txt::MenuFileTooShort) + PathText(path));
            continue;
        }
        // An unchanged result is not rewritten, so the file is left untouched.
        if (*text != *data && !WriteFileAtomic(path, *text))
            problems.push_back(CannotWriteMessage(path));
    }
    return problems;
}

}  // namespace songdisk::menu
