/*
 * Parses a flat OpenDocument spreadsheet with pugixml and edits it in place: sheet handles wrap
 * table:table elements, and cells are addressed by 1-based row and column. Rows and cells may
 * stand for repeated runs. Writing splits a run so the addressed place stands alone, and adds rows
 * or cells where the table ends short. Formatting derives automatic styles from a cell's current
 * style, cached in Impl by base and format, so equal requests share one style. Impl indexes the
 * cell, row and text styles at Parse and adds each new style it makes, and Serialize writes the
 * edited tree back.
 */
#include "platform/workbook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>

namespace songdisk {

// Holds the table:table element. Because Impl stores sheets through unique_ptr, a Sheet pointer
// stays valid across inserts until RemoveSheet destroys it.
class Workbook::Sheet {
public:
    explicit Sheet(pugi::xml_node t) : table(t) {}
    pugi::xml_node table;
};

namespace {

constexpr const char* kRowRepeat = "table:number-rows-repeated";
constexpr const char* kColumnRepeat = "table:number-columns-repeated";

bool IsNamed(pugi::xml_node n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

// A missing attribute reads as 1, and zero or negative values are clamped to 1, so a run never
// counts for fewer than one place.
int RepeatOf(pugi::xml_node n, const char* attr) {
    const int r = n.attribute(attr).as_int(1);
    return r < 1 ? 1 : r;
}

// A count of 1 or less removes the attribute, since its absence already means one place.
void SetRepeat(pugi::xml_node n, const char* attr, int count) {
    if (count <= 1)
        n.remove_attribute(attr);
    else if (pugi::xml_attribute a = n.attribute(attr))
        a.set_value(count);
    else
        n.append_attribute(attr).set_value(count);
}

// The node of a repeated run that stands for the place `offset` of the run (0-based), split
// out of the run so that it stands for that place alone.
pugi::xml_node SplitOut(pugi::xml_node node, const char* attr, int offset) {
    // A cell with repeat 5 split at offset 2 becomes a copy repeated 2 times before it, the node
    // itself repeated once, and a copy repeated 2 times after. The copies keep the content and
    // style. Offset 0 adds no copy before, and offset n-1 adds none after.
    const int n = RepeatOf(node, attr);
    if (n == 1) return node;
    pugi::xml_node parent = node.parent();
    if (offset > 0) {
        pugi::xml_node before = parent.insert_copy_before(node, node);
        SetRepeat(before, attr, offset);
    }
    if (offset < n - 1) {
        pugi::xml_node after = parent.insert_copy_after(node, node);
        SetRepeat(after, attr, n - offset - 1);
    }
    SetRepeat(node, attr, 1);
    return node;
}

// Row and column groups and headers can hold rows or columns at any depth. ForEachPart steps into
// them, so numbering counts through them.
bool IsRowContainer(pugi::xml_node n) {
    return IsNamed(n, "table:table-header-rows") || IsNamed(n, "table:table-row-group") ||
           IsNamed(n, "table:table-rows");
}
bool IsColumnContainer(pugi::xml_node n) {
    return IsNamed(n, "table:table-header-columns") || IsNamed(n, "table:table-column-group") ||
           IsNamed(n, "table:table-columns");
}
bool IsCell(pugi::xml_node n) {
    return IsNamed(n, "table:table-cell") || IsNamed(n, "table:covered-table-cell");
}

// Calls f(node) for every element named `name` under parent in document order, stepping into
// the containers; f returns false to stop.
void ForEachPart(pugi::xml_node parent, const char* name,
                 const std::function<bool(pugi::xml_node)>& isContainer,
                 const std::function<bool(pugi::xml_node)>& f, bool& stopped) {
    // stopped is shared through the recursion, so a false from f at any depth ends the whole walk.
    for (pugi::xml_node c = parent.first_child(); c && !stopped; c = c.next_sibling()) {
        if (IsNamed(c, name)) {
            if (!f(c)) stopped = true;
        } else if (isContainer(c)) {
            ForEachPart(c, name, isContainer, f, stopped);
        }
    }
}

struct Found {
    pugi::xml_node node;
    int offset = 0;       // place within the node's repeated run
    pugi::xml_node last;  // the last node seen, when none was found
    int count = 0;        // places seen
};

// Rows with repeats 3 and 4, asked for row 5: after the first, seen is 3; 5 <= 3 + 4, so the node
// is the second row at offset 1. Past the end, node is null, last is the final row element and
// count is the total number of rows, which CellForWriting uses to append.
Found FindRow(pugi::xml_node table, int row) {
    Found found;
    bool stopped = false;
    int seen = 0;
    ForEachPart(
        table, "table:table-row", IsRowContainer,
        [&](pugi::xml_node r) {
            const int n = RepeatOf(r, kRowRepeat);
            found.last = r;
            if (row <= seen + n) {
                found.node = r;
                found.offset = row - seen - 1;
                return false;
            }
            seen += n;
            return true;
        },
        stopped);
    found.count = seen;
    return found;
}

// Counts places the same way among one row's direct children. Covered cells are counted, so the
// columns of merged areas keep their numbers.
Found FindCellIn(pugi::xml_node rowNode, int column) {
    Found found;
    int seen = 0;
    for (pugi::xml_node c = rowNode.first_child(); c; c = c.next_sibling()) {
        if (!IsCell(c)) continue;
        const int n = RepeatOf(c, kColumnRepeat);
        found.last = c;
        if (column <= seen + n) {
            found.node = c;
            found.offset = column - seen - 1;
            return found;
        }
        seen += n;
    }
    found.count = seen;
    return found;
}

// Returns the column element covering the column, or a null node. Only its default cell style is
// read.
pugi::xml_node FindColumn(pugi::xml_node table, int column) {
    pugi::xml_node result;
    bool stopped = false;
    int seen = 0;
    ForEachPart(
        table, "table:table-column", IsColumnContainer,
        [&](pugi::xml_node c) {
            const int n = RepeatOf(c, kColumnRepeat);
            if (column <= seen + n) {
                result = c;
                return false;
            }
            seen += n;
            return true;
        },
        stopped);
    return result;
}

// The cell at (row, column), made to stand alone; rows and cells are added where the table
// ends before it.
pugi::xml_node CellForWriting(pugi::xml_node table, int row, int column) {
    Found r = FindRow(table, row);
    pugi::xml_node rowNode;
    if (r.node) {
        rowNode = SplitOut(r.node, kRowRepeat, r.offset);
    } else {
        // With no row elements, new rows go straight into the table; otherwise they go beside the
        // last row, inside whatever container holds it. A table of 10 rows asked for row 12 gets
        // two empty rows, and the second one is row 12.
        pugi::xml_node parent = r.last ? r.last.parent() : table;
        pugi::xml_node after = r.last;
        for (int i = r.count; i < row; ++i) {
            after = after ? parent.insert_child_after("table:table-row", after)
                          : parent.append_child("table:table-row");
        }
        rowNode = after;
    }
    Found c = FindCellIn(rowNode, column);
    // A found cell is split out of its run. Otherwise empty cells are appended up to the column: a
    // row of 3 cells asked for column 5 gets two, and the fifth is returned.
    if (c.node) return SplitOut(c.node, kColumnRepeat, c.offset);
    pugi::xml_node after = c.last;
    for (int i = c.count; i < column; ++i)
        after = after ? rowNode.insert_child_after("table:table-cell", after)
                      : rowNode.append_child("table:table-cell");
    return after;
}

// Changes nothing. A place past the table's end gives a null node, and a repeated run is returned
// unsplit, since every place in it reads the same.
pugi::xml_node CellForReading(pugi::xml_node table, int row, int column) {
    Found r = FindRow(table, row);
    if (!r.node) return {};
    return FindCellIn(r.node, column).node;
}

// ---- UTF-8 characters ----

std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 1;
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// %g drops trailing zeros, so 12 gives "12pt" and 10.5 gives "10.5pt". These strings key the text
// and row style caches, so equal sizes share one style.
std::string FormatPoints(double points) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%gpt", points);
    return buf;
}

// Converts to points, and a value with no unit already counts as points: "0.5in" gives 36 and
// "2.54cm" gives 72. An unknown unit such as "px", an empty value or one with no number gives
// nothing.
std::optional<double> ParseLength(const char* value) {
    if (!value || !*value) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    if (end == value) return std::nullopt;
    const std::string unit(end);
    if (unit == "pt" || unit.empty()) return v;
    if (unit == "in") return v * 72.0;
    if (unit == "cm") return v * 72.0 / 2.54;
    if (unit == "mm") return v * 72.0 / 25.4;
    return std::nullopt;
}

// Red is in the low byte, then green, then blue, so 0x0000FF gives "#ff0000".
std::string HexColour(std::uint32_t bgr) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF,
                  (bgr >> 16) & 0xFF);
    return buf;
}

void SetAttr(pugi::xml_node n, const char* name, const std::string& value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value.c_str());
}

// The properties element of a style, made when missing, kept in the order ODF wants.
pugi::xml_node Properties(pugi::xml_node style, const char* name) {
    // An existing element is returned. A new one is inserted before the first sibling that comes
    // later in the order, so cell properties added to a style that has only text properties go in
    // front of them.
    if (pugi::xml_node p = style.child(name)) return p;
    static const char* const order[] = {"style:table-cell-properties", "style:paragraph-properties",
                                        "style:text-properties"};
    int mine = 0;
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(order[i], name) == 0) mine = i;
    for (int i = mine + 1; i < 3; ++i)
        if (pugi::xml_node later = style.child(order[i]))
            return style.insert_child_before(name, later);
    return style.append_child(name);
}

// One letter marks each field that is set, so formats differing in any field get different keys,
// and unset fields add nothing. Size 12 with bold gives "s12ptB".
std::string FormatKey(const CellFormat& f) {
    std::string key;
    if (f.fontSize) key += "s" + FormatPoints(*f.fontSize);
    if (f.fontColour) key += "c" + std::to_string(*f.fontColour);
    if (f.bold) key += *f.bold ? "B" : "N";
    if (f.background) key += "b" + std::to_string(*f.background);
    if (f.border) key += "r" + *f.border;
    return key;
}

// Wraps the name in single quotes and doubles any quote inside it, so O'Neil becomes 'O''Neil'.
std::string QuotedSheet(std::string_view name) {
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Splits text at the separator where it stands outside a quoted sheet name.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            quoted = !quoted;  // a doubled quote toggles twice
        else if (text[i] == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Print ranges such as "中文格式.A1:中文格式.F27" pointed at another sheet's name.
std::string RetargetRanges(std::string_view ranges, std::string_view name) {
    // "Old.A1:Old.F27" retargeted to New becomes "'New'.A1:'New'.F27": whatever precedes the last
    // dot outside quotes is replaced. A leading "$" is kept in front of the new name, and a cell
    // with no sheet part still gets one. An empty range between two spaces keeps its space but
    // adds no text.
    std::string out;
    bool firstRange = true;
    for (std::string_view range : SplitOutsideQuotes(ranges, ' ')) {
        if (!firstRange) out += ' ';
        firstRange = false;
        if (range.empty()) continue;
        bool firstCell = true;
        for (std::string_view cell : SplitOutsideQuotes(range, ':')) {
            if (!firstCell) out += ':';
            firstCell = false;
            const std::vector<std::string_view> pieces = SplitOutsideQuotes(cell, '.');
            out += (cell.starts_with("$") ? "$" : "") + QuotedSheet(name) + ".";
            out += pieces.size() > 1 ? pieces.back() : cell;
        }
    }
    return out;
}

std::uint32_t LowerAscii(std::uint32_t c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Folds case for ASCII letters only; bytes from 0x80 up must match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(static_cast<unsigned char>(a[i])) !=
            LowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Weights 1, 3 and 4 have their own widths; any other weight, 2 included, gives 0.5pt.
std::string ContinuousBorder(int weight) {
    switch (weight) {
        case 1:
            return "0.05pt solid #000000";
        case 3:
            return "1.75pt solid #000000";
        case 4:
            return "2.5pt solid #000000";
        default:
            return "0.5pt solid #000000";
    }
}

// Columns are numbered A to Z, then AA onwards: for column 28, (28-1)%26 gives B, then c is 1,
// which gives A, so (3, 28) is "AB3". A column of 0 or less gives the row number alone.
std::string CellName(int row, int column) {
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

struct Workbook::Impl {
    pugi::xml_document doc;
    pugi::xml_node spreadsheet;
    pugi::xml_node automaticStyles;
    std::vector<std::unique_ptr<Sheet>> sheets;
    // Indexes every table-cell style by name, common and automatic alike; Derive and LookOf
    // resolve names through it.
    std::unordered_map<std::string, pugi::xml_node> cellStyles;  // automatic and common
    std::unordered_map<std::string, std::string> derived;        // base|format -> name
    std::unordered_map<std::string, std::string> textStyleBySize;
    std::unordered_map<std::string, pugi::xml_node> rowStyles;
    std::unordered_map<std::string, std::string> rowStyleByHeight;
    // Maps a text style's name to its Asian font size in points, with 0 when it is unknown.
    // Characters reads span sizes back through it.
    std::unordered_map<std::string, double> sizeOfTextStyle;
    // A single counter shared by the "sb", "sbT" and "sbR" prefixes.
    int nextStyle = 1;

    // Skips any name already indexed, so a document that already holds sb1 from an earlier run
    // gets sb2.
    std::string NewStyleName(const char* prefix) {
        for (;;) {
            std::string name = prefix + std::to_string(nextStyle++);
            if (!cellStyles.count(name) && !sizeOfTextStyle.count(name) && !rowStyles.count(name))
                return name;
        }
    }

    // Uses the cell's own style, else its column's default cell style, else "Default".
    std::string BaseStyleOf(pugi::xml_node table, pugi::xml_node cell, int column) const {
        if (const char* s = cell.attribute("table:style-name").value(); *s) return s;
        if (pugi::xml_node col = FindColumn(table, column))
            if (const char* s = col.attribute("table:default-cell-style-name").value(); *s)
                return s;
        return "Default";
    }

    // Equal base and format return the cached name. An automatic base is copied whole under the
    // new name; any other base is named as the new style's parent, so the copy or child changes
    // only the fields that are set.
    std::string Derive(const std::string& base, const CellFormat& f) {
        const std::string key = base + '|' + FormatKey(f);
        if (auto it = derived.find(key); it != derived.end()) return it->second;
        const std::string name = NewStyleName("sb");
        pugi::xml_node style;
        auto it = cellStyles.find(base);
        if (it != cellStyles.end() && it->second.parent() == automaticStyles) {
            style = automaticStyles.append_copy(it->second);
            style.attribute("style:name").set_value(name.c_str());
        } else {
            style = automaticStyles.append_child("style:style");
            style.append_attribute("style:name").set_value(name.c_str());
            style.append_attribute("style:family").set_value("table-cell");
            style.append_attribute("style:parent-style-name").set_value(base.c_str());
        }
        // The size is set for Latin, Asian and complex scripts alike, so every kind of character
        // takes it.
        if (f.fontSize) {
            pugi::xml_node t = Properties(style, "style:text-properties");
            const std::string v = FormatPoints(*f.fontSize);
            SetAttr(t, "fo:font-size", v);
            SetAttr(t, "style:font-size-asian", v);
            SetAttr(t, "style:font-size-complex", v);
        }
        if (f.fontColour) {
            pugi::xml_node t = Properties(style, "style:text-properties");
            SetAttr(t, "fo:color", HexColour(*f.fontColour));
            // A style read from a .xls workbook says its colour is the window's; that would win
            // over the colour given here.
            SetAttr(t, "style:use-window-font-color", "false");
        }
        if (f.bold) {
            pugi::xml_node t = Properties(style, "style:text-properties");
            const std::string v = *f.bold ? "bold" : "normal";
            SetAttr(t, "fo:font-weight", v);
            SetAttr(t, "style:font-weight-asian", v);
            SetAttr(t, "style:font-weight-complex", v);
        }
        if (f.background)
            SetAttr(Properties(style, "style:table-cell-properties"), "fo:background-color",
                    HexColour(*f.background));
        // Per-side borders are removed, so the single fo:border is the only border left on the
        // style.
        if (f.border) {
            pugi::xml_node p = Properties(style, "style:table-cell-properties");
            for (const char* side :
                 {"fo:border-top", "fo:border-bottom", "fo:border-left", "fo:border-right"})
                p.remove_attribute(side);
            SetAttr(p, "fo:border", *f.border);
        }
        // Registered so that later derivations and LookOf find the new style and NewStyleName
        // never reuses its name.
        cellStyles[name] = style;
        derived.emplace(key, name);
        return name;
    }

    // One text style per size string, registered in sizeOfTextStyle so Characters can read span
    // sizes back.
    std::string TextStyle(double points) {
        const std::string size = FormatPoints(points);
        if (auto it = textStyleBySize.find(size); it != textStyleBySize.end()) return it->second;
        const std::string name = NewStyleName("sbT");
        pugi::xml_node style = automaticStyles.append_child("style:style");
        style.append_attribute("style:name").set_value(name.c_str());
        style.append_attribute("style:family").set_value("text");
        pugi::xml_node t = style.append_child("style:text-properties");
        // The Asian size is the one CJK characters take; a size without it is dropped.
        t.append_attribute("fo:font-size").set_value(size.c_str());
        t.append_attribute("style:font-size-asian").set_value(size.c_str());
        t.append_attribute("style:font-size-complex").set_value(size.c_str());
        textStyleBySize.emplace(size, name);
        sizeOfTextStyle.emplace(name, points);
        return name;
    }

    // Optimal height is switched off so the given height stays; RowHeight reports nothing for a
    // style whose optimal height is "true".
    std::string RowStyle(double points) {
        const std::string height = FormatPoints(points);
        if (auto it = rowStyleByHeight.find(height); it != rowStyleByHeight.end())
            return it->second;
        const std::string name = NewStyleName("sbR");
        pugi::xml_node style = automaticStyles.append_child("style:style");
        style.append_attribute("style:name").set_value(name.c_str());
        style.append_attribute("style:family").set_value("table-row");
        pugi::xml_node p = style.append_child("style:table-row-properties");
        p.append_attribute("style:row-height").set_value(height.c_str());
        p.append_attribute("fo:break-before").set_value("auto");
        p.append_attribute("style:use-optimal-row-height").set_value("false");
        rowStyles[name] = style;
        rowStyleByHeight.emplace(height, name);
        return name;
    }

    // An unknown style gives 0, so the span takes the size of whatever encloses it.
    double SizeOfSpanStyle(const char* name) const {
        if (auto it = sizeOfTextStyle.find(name); it != sizeOfTextStyle.end()) return it->second;
        return 0;
    }

    // The characters of a cell with the font size each was given (0: the cell's own).
    void Characters(pugi::xml_node cell, std::vector<std::string>& chars,
                    std::vector<double>& sizes) const {
        // Paragraphs after the first are preceded by a "\n" of size 0. <text:s text:c="3"/> gives
        // three spaces, and a missing or smaller count gives one. Annotations are skipped, so
        // comments never count as cell text. Other elements are walked with their enclosing size.
        bool firstParagraph = true;
        std::function<void(pugi::xml_node, double)> walk = [&](pugi::xml_node n, double size) {
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                    for (std::string& ch : SplitCharacters(c.value())) {
                        chars.push_back(std::move(ch));
                        sizes.push_back(size);
                    }
                } else if (IsNamed(c, "text:s")) {
                    for (int i = std::max(1, c.attribute("text:c").as_int(1)); i > 0; --i) {
                        chars.emplace_back(" ");
                        sizes.push_back(size);
                    }
                } else if (IsNamed(c, "text:tab")) {
                    chars.emplace_back("\t");
                    sizes.push_back(size);
                } else if (IsNamed(c, "text:line-break")) {
                    chars.emplace_back("\n");
                    sizes.push_back(size);
                } else if (IsNamed(c, "text:span")) {
                    const double own = SizeOfSpanStyle(c.attribute("text:style-name").value());
                    walk(c, own > 0 ? own : size);
                } else if (c.type() == pugi::node_element && !IsNamed(c, "office:annotation")) {
                    walk(c, size);
                }
            }
        };
        for (pugi::xml_node p = cell.child("text:p"); p; p = p.next_sibling("text:p")) {
            if (!firstParagraph) {
                chars.emplace_back("\n");
                sizes.push_back(0);
            }
            firstParagraph = false;
            walk(p, 0);
        }
    }

    // Writes text into a paragraph element: runs of spaces as text:s, tabs as text:tab.
    static void AppendText(pugi::xml_node parent, std::string_view text) {
        // "a   b" gives the text "a ", then <text:s text:c="2"/>, then "b". "  x" at the start of
        // an empty parent gives <text:s text:c="2"/> then "x", and a single leading space gives a
        // text:s with no count.
        std::string plain;
        auto flush = [&] {
            if (!plain.empty()) parent.append_child(pugi::node_pcdata).set_value(plain.c_str());
            plain.clear();
        };
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == ' ') {
                std::size_t n = 0;
                while (i + n < text.size() && text[i + n] == ' ') ++n;
                // A space at the start or after another is kept only as text:s.
                const bool atStart = plain.empty() && !parent.last_child();
                std::size_t extra = n;
                if (!atStart) {
                    plain += ' ';
                    extra = n - 1;
                }
                if (extra > 0) {
                    flush();
                    pugi::xml_node s = parent.append_child("text:s");
                    if (extra > 1) s.append_attribute("text:c").set_value(static_cast<int>(extra));
                }
                i += n;
            } else if (text[i] == '\t') {
                flush();
                parent.append_child("text:tab");
                ++i;
            } else {
                plain += text[i++];
            }
        }
        flush();
    }

    // Only the paragraphs are removed. New ones go before the first remaining child, so an
    // annotation stays after the text. Each "\n" starts a paragraph, and runs of equal size become
    // one piece: "abc" with sizes 0, 0, 14 gives plain "ab" and then a 14pt span holding "c".
    void WriteCharacters(pugi::xml_node cell, const std::vector<std::string>& chars,
                         const std::vector<double>& sizes) {
        while (pugi::xml_node p = cell.child("text:p")) cell.remove_child(p);
        pugi::xml_node insertBefore = cell.first_child();
        auto newParagraph = [&] {
            return insertBefore ? cell.insert_child_before("text:p", insertBefore)
                                : cell.append_child("text:p");
        };
        pugi::xml_node paragraph = newParagraph();
        std::size_t i = 0;
        while (i < chars.size()) {
            if (chars[i] == "\n") {
                paragraph = newParagraph();
                ++i;
                continue;
            }
            std::size_t j = i;
            std::string run;
            while (j < chars.size() && chars[j] != "\n" && sizes[j] == sizes[i]) run += chars[j++];
            if (sizes[i] > 0) {
                pugi::xml_node span = paragraph.append_child("text:span");
                span.append_attribute("text:style-name").set_value(TextStyle(sizes[i]).c_str());
                AppendText(span, run);
            } else {
                AppendText(paragraph, run);
            }
            i = j;
        }
    }

    // Common styles are read before automatic ones, so an automatic style with the same name
    // replaces the common one in the maps. A text style with no readable Asian size records 0.
    void IndexStyles() {
        pugi::xml_node root = doc.child("office:document");
        for (const char* section : {"office:styles", "office:automatic-styles"})
            for (pugi::xml_node s : root.child(section).children("style:style")) {
                const std::string family = s.attribute("style:family").value();
                const char* name = s.attribute("style:name").value();
                if (family == "table-cell") cellStyles[name] = s;
                if (family == "table-row") rowStyles[name] = s;
                if (family == "text") {
                    // Text styles of an earlier run of this writer keep their meaning.
                    if (auto size = ParseLength(s.child("style:text-properties")
                                                    .attribute("style:font-size-asian")
                                                    .value()))
                        sizeOfTextStyle[name] = *size;
                    else
                        sizeOfTextStyle[name] = 0;
                }
            }
    }
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

// parse_ws_pcdata_single keeps a text node made only of whitespace when it is its parent's only
// child, such as a cell holding one space.
std::optional<Workbook> Workbook::Parse(std::string_view fods) {
    auto impl = std::make_unique<Impl>();
    const pugi::xml_parse_result r = impl->doc.load_buffer(
        fods.data(), fods.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!r) return std::nullopt;
    pugi::xml_node root = impl->doc.child("office:document");
    if (!root) return std::nullopt;
    impl->spreadsheet = root.child("office:body").child("office:spreadsheet");
    if (!impl->spreadsheet) return std::nullopt;
    impl->automaticStyles = root.child("office:automatic-styles");
    // An office:automatic-styles element is added before the body when it is missing, so that
    // Derive, TextStyle and RowStyle have a place to write.
    if (!impl->automaticStyles) {
        pugi::xml_node body = root.child("office:body");
        impl->automaticStyles = root.insert_child_before("office:automatic-styles", body);
    }
    // Only tables that are direct children of office:spreadsheet become sheets.
    for (pugi::xml_node t : impl->spreadsheet.children("table:table"))
        impl->sheets.push_back(std::make_unique<Sheet>(t));
    impl->IndexStyles();
    return Workbook(std::move(impl));
}

int Workbook::SheetCount() const {
    return static_cast<int>(impl_->sheets.size());
}

// Positions are 1-based; anything outside 1..SheetCount gives nullptr.
Workbook::Sheet* Workbook::SheetAt(int position) {
    if (position < 1 || position > SheetCount()) return nullptr;
    return impl_->sheets[static_cast<std::size_t>(position - 1)].get();
}

// An exact, case-sensitive match, unlike the ASCII case-insensitive checks when naming.
Workbook::Sheet* Workbook::FindSheet(std::string_view name) {
    for (auto& s : impl_->sheets)
        if (name == s->table.attribute("table:name").value()) return s.get();
    return nullptr;
}

// Gives 0 for a sheet that is not in this workbook.
int Workbook::PositionOf(const Sheet* sheet) const {
    for (std::size_t i = 0; i < impl_->sheets.size(); ++i)
        if (impl_->sheets[i].get() == sheet) return static_cast<int>(i) + 1;
    return 0;
}

std::string Workbook::SheetName(const Sheet* sheet) const {
    return sheet->table.attribute("table:name").value();
}

// A position of 0 becomes 1, and one past the end appends after the last sheet. The copy takes the
// first free name among "base (2)", "base (3)", ..., ignoring ASCII case, so copying Sales when
// "sales (2)" exists gives "Sales (3)". Its print ranges are pointed at that name.
Workbook::Sheet* Workbook::CopySheetBefore(const Sheet* source, int position) {
    position = std::clamp(position, 1, SheetCount() + 1);
    pugi::xml_node copy;
    if (position <= SheetCount())
        copy = impl_->spreadsheet.insert_copy_before(
            source->table, impl_->sheets[static_cast<std::size_t>(position - 1)]->table);
    else
        copy = impl_->spreadsheet.insert_copy_after(source->table, impl_->sheets.back()->table);
    const std::string base = SheetName(source);
    std::string name;
    for (int n = 2;; ++n) {
        name = base + " (" + std::to_string(n) + ")";
        bool taken = false;
        for (auto& s : impl_->sheets)
            if (SameNameIgnoringCase(name, s->table.attribute("table:name").value())) taken = true;
        if (!taken) break;
    }
    copy.attribute("table:name").set_value(name.c_str());
    if (pugi::xml_attribute pr = copy.attribute("table:print-ranges"))
        pr.set_value(RetargetRanges(pr.value(), name).c_str());
    auto it =
        impl_->sheets.insert(impl_->sheets.begin() + (position - 1), std::make_unique<Sheet>(copy));
    return it->get();
}

// A name must have 1 to 31 UTF-8 characters, contain none of :\/?*[], not begin or end with a
// quote, and not match another sheet's name ignoring ASCII case. A sheet may take its own name in
// another case. Otherwise the call returns false and nothing changes.
bool Workbook::SetSheetName(Sheet* sheet, std::string_view name) {
    const std::size_t characters = SplitCharacters(name).size();
    if (name.empty() || characters > 31 ||
        name.find_first_of(":\\/?*[]") != std::string_view::npos || name.front() == '\'' ||
        name.back() == '\'')
        return false;
    for (auto& s : impl_->sheets)
        if (s.get() != sheet &&
            SameNameIgnoringCase(name, s->table.attribute("table:name").value()))
            return false;
    const std::string text(name);
    sheet->table.attribute("table:name").set_value(text.c_str());
    if (pugi::xml_attribute pr = sheet->table.attribute("table:print-ranges"))
        pr.set_value(RetargetRanges(pr.value(), text).c_str());
    return true;
}

// The Sheet is destroyed with its entry, so the pointer must not be used afterwards.
void Workbook::RemoveSheet(Sheet* sheet) {
    const int position = PositionOf(sheet);
    if (position == 0) return;
    impl_->spreadsheet.remove_child(sheet->table);
    impl_->sheets.erase(impl_->sheets.begin() + (position - 1));
}

// Removes office:forms and shortens long filler runs to one place. These are columns repeated at
// least 64 times, empty cells repeated at least 64 times, and rows repeated at least 256 times
// that hold only empty cells. An empty row repeated 1000 times becomes one row.
void Workbook::Compact(Sheet* sheet) {
    constexpr int kLongColumnRun = 64, kLongRowRun = 256;
    pugi::xml_node table = sheet->table;
    while (pugi::xml_node forms = table.child("office:forms")) table.remove_child(forms);
    auto empty = [](pugi::xml_node n) {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && !IsCell(c)) return false;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (IsCell(c) && c.first_child()) return false;
        return true;
    };
    bool stopped = false;
    ForEachPart(
        table, "table:table-column", IsColumnContainer,
        [&](pugi::xml_node c) {
            if (RepeatOf(c, kColumnRepeat) >= kLongColumnRun) SetRepeat(c, kColumnRepeat, 1);
            return true;
        },
        stopped);
    ForEachPart(
        table, "table:table-row", IsRowContainer,
        [&](pugi::xml_node r) {
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling())
                if (IsCell(c) && !c.first_child() && RepeatOf(c, kColumnRepeat) >= kLongColumnRun)
                    SetRepeat(c, kColumnRepeat, 1);
            if (RepeatOf(r, kRowRepeat) >= kLongRowRun && empty(r)) SetRepeat(r, kRowRepeat, 1);
            return true;
        },
        stopped);
}

// Joins the characters, with "\n" between paragraphs and annotations left out; a place past the
// table's end gives "".
std::string Workbook::CellText(const Sheet* sheet, int row, int column) const {
    pugi::xml_node cell = CellForReading(sheet->table, row, column);
    if (!cell) return {};
    std::vector<std::string> chars;
    std::vector<double> sizes;
    impl_->Characters(cell, chars, sizes);
    std::string text;
    for (const std::string& c : chars) text += c;
    return text;
}

// Every value and formula attribute is removed, so the cell holds only the new string. Its style
// stays, and its text takes the cell's own size.
void Workbook::SetCell(Sheet* sheet, int row, int column, std::string_view text) {
    pugi::xml_node cell = CellForWriting(sheet->table, row, column);
    for (const char* a : {"office:value", "office:date-value", "office:time-value",
                          "office:boolean-value", "office:string-value", "table:formula"})
        cell.remove_attribute(a);
    SetAttr(cell, "office:value-type", "string");
    SetAttr(cell, "calcext:value-type", "string");
    std::vector<std::string> chars = SplitCharacters(text);
    std::vector<double> sizes(chars.size(), 0);
    impl_->WriteCharacters(cell, chars, sizes);
}

// Each cell is split out and given a style derived from its own base, so cells with different
// styles keep their differences and only the fields set in format change. Rows and cells are added
// where the table ends.
void Workbook::FormatRange(Sheet* sheet, int firstRow, int firstColumn, int lastRow, int lastColumn,
                           const CellFormat& format) {
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            pugi::xml_node cell = CellForWriting(sheet->table, r, c);
            const std::string base = impl_->BaseStyleOf(sheet->table, cell, c);
            SetAttr(cell, "table:style-name", impl_->Derive(base, format));
        }
}

// CellForWriting on column 1 splits the row out of its run, or adds it; the row element is that
// cell's parent.
void Workbook::SetRowHeight(Sheet* sheet, int firstRow, int lastRow, double points) {
    const std::string style = impl_->RowStyle(points);
    for (int r = firstRow; r <= lastRow; ++r) {
        pugi::xml_node row = CellForWriting(sheet->table, r, 1).parent();
        SetAttr(row, "table:style-name", style);
    }
}

// Gives nothing for a row past the table's end, a style that is not indexed, or optimal height;
// "0.5in" gives 36.
std::optional<double> Workbook::RowHeight(const Sheet* sheet, int row) const {
    const Found r = FindRow(sheet->table, row);
    if (!r.node) return std::nullopt;
    auto it = impl_->rowStyles.find(r.node.attribute("table:style-name").value());
    if (it == impl_->rowStyles.end()) return std::nullopt;
    pugi::xml_node p = it->second.child("style:table-row-properties");
    if (std::string_view(p.attribute("style:use-optimal-row-height").value()) == "true")
        return std::nullopt;
    return ParseLength(p.attribute("style:row-height").value());
}

// start is 1-based and places outside the text are ignored: start 0 with length 3 sets characters
// 1 and 2.
void Workbook::SetCharactersFontSize(Sheet* sheet, int row, int column, int start, int length,
                                     double points) {
    pugi::xml_node cell = CellForWriting(sheet->table, row, column);
    std::vector<std::string> chars;
    std::vector<double> sizes;
    impl_->Characters(cell, chars, sizes);
    for (int i = std::max(start, 1); i < start + length && i <= static_cast<int>(chars.size()); ++i)
        sizes[static_cast<std::size_t>(i - 1)] = points;
    impl_->WriteCharacters(cell, chars, sizes);
}

// Follows the style chain from the cell's base through its parents, and the first style that sets
// a property decides it. Character sizes of 0 take the resolved font size.
Workbook::CellLook Workbook::LookOf(const Sheet* sheet, int row, int column) const {
    CellLook look;
    pugi::xml_node cell = CellForReading(sheet->table, row, column);
    std::string name = cell ? impl_->BaseStyleOf(sheet->table, cell, column) : "Default";
    bool boldSeen = false, colourSeen = false;
    // The limit of 16 levels stops a chain of styles that name each other as parents.
    for (int depth = 0; depth < 16 && !name.empty(); ++depth) {
        auto it = impl_->cellStyles.find(name);
        if (it == impl_->cellStyles.end()) break;
        pugi::xml_node s = it->second;
        pugi::xml_node t = s.child("style:text-properties");
        pugi::xml_node p = s.child("style:table-cell-properties");
        if (!look.fontSize) {
            look.fontSize = ParseLength(t.attribute("style:font-size-asian").value());
            if (!look.fontSize) look.fontSize = ParseLength(t.attribute("fo:font-size").value());
        }
        if (!colourSeen &&
            std::string_view(t.attribute("style:use-window-font-color").value()) == "true") {
            colourSeen = true;  // the automatic colour, whatever fo:color says
        } else if (!colourSeen && t.attribute("fo:color")) {
            colourSeen = true;
            look.fontColour = t.attribute("fo:color").value();
        }
        if (!boldSeen && t.attribute("fo:font-weight")) {
            boldSeen = true;
            look.bold = std::string(t.attribute("fo:font-weight").value()) == "bold";
        }
        if (!look.background && p.attribute("fo:background-color")) {
            const std::string bg = p.attribute("fo:background-color").value();
            // A "transparent" background counts as none, so a parent further up may still give
            // one.
            if (bg != "transparent") look.background = bg;
        }
        if (!look.border) {
            if (p.attribute("fo:border"))
                look.border = p.attribute("fo:border").value();
            else if (p.attribute("fo:border-top"))
                look.border = p.attribute("fo:border-top").value();
        }
        name = s.attribute("style:parent-style-name").value();
    }
    if (cell) {
        std::vector<std::string> chars;
        impl_->Characters(cell, chars, look.characterSizes);
        for (double& size : look.characterSizes)
            if (size == 0) size = look.fontSize.value_or(0);
    }
    return look;
}

// format_raw writes no indentation or newlines between elements, so no whitespace is added inside
// cell paragraphs.
std::string Workbook::Serialize() const {
    std::ostringstream out;
    impl_->doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(out).str();
}

}  // namespace songdisk
