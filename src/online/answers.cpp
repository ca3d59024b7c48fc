/*
 * Parses the server's replies defensively: message and version answers become numbers, and pages
 * become UTF-8 and then plain text. Small local helpers do the ASCII-only trimming, lowercasing
 * and digit checks the parsers rely on. HtmlToText scans a page byte by byte, handing entities to
 * DecodeEntity and tag names to BreaksLine, and TidyLines makes the final pass over what it
 * gathered. Bad input never throws: a malformed answer gives nullopt or 0, and malformed HTML is
 * kept or dropped byte by byte.
 */
#include "online/answers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "text/codec.h"

namespace songdisk {
namespace {

// Only ASCII whitespace counts, so no byte of a Big5 or UTF-8 character is taken for a blank.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign and decimal digits, within int.
std::optional<int> DecimalInteger(std::string_view s) {
    s = Trim(s);
    // from_chars refuses a leading '+', so it is dropped here; a '-' is left for from_chars to
    // read.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || !std::all_of(s.begin() + (s.front() == '-' ? 1 : 0), s.end(), IsDigit))
        return std::nullopt;
    // A lone "-" passes the digit check because nothing follows the sign, so it is refused here.
    if (s == "-") return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value beyond int makes from_chars report an error, so "99999999999" gives nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Changes only ASCII letters and keeps the length, so offsets in the result match offsets in the
// input.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The entity at html[i] ('&'), decoded into out; returns the bytes it took (1 when it is not
// one this reader knows, so the '&' stays as it is).
std::size_t DecodeEntity(std::string_view html, std::size_t i, std::string& out) {
    const std::size_t semi = html.find(';', i);
    // Only a ';' within 10 bytes of the '&' can end an entity; otherwise the '&' is kept, and the
    // caller copies the bytes after it as plain text.
    if (semi == std::string_view::npos || semi - i > 10) {
        out += '&';
        return 1;
    }
    // The text between '&' and ';', matched without regard to case: "&AMP;" gives "AMP", which
    // matches "amp".
    const std::string_view name = html.substr(i + 1, semi - i - 1);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    for (const auto& [n, text] : kNamed)
        if (Lower(name) == n) {
            out += text;
            return semi - i + 1;
        }
    // Numeric references: "&#65;" (5 bytes) and "&#x41;" (6 bytes) both give "A".
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t cp = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        // A reference with no digits ("&#x;"), other characters or a value too big for 32 bits is
        // not decoded, and the '&' stays as text.
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            // A character reference to nothing, a surrogate or past Unicode stands for U+FFFD.
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
            AppendUtf8(out, cp);
            return semi - i + 1;
        }
    }
    out += '&';
    return 1;
}

bool BreaksLine(std::string_view tag) {
    static constexpr std::array<std::string_view, 17> kBlocks = {
        "br", "p",  "div",   "tr", "li", "h1", "h2",    "h3",        "h4",
        "h5", "h6", "table", "ul", "ol", "hr", "title", "blockquote"};
    // Exact match on the lowercased name, so "BR" matches only after Lower.
    return std::find(kBlocks.begin(), kBlocks.end(), tag) != kBlocks.end();
}

// Collapses blanks inside each line, trims the lines and drops the empty ones.
std::string TidyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool blank = false;
    // Resetting blank drops the whitespace at the start of the next line.
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
        blank = false;
    };
    for (char c : text) {
        if (c == '\n') {
            endLine();
        } else if (IsSpace(c)) {
            // Whitespace only marks that one space is due, and only once the line has text; the
            // space is written before the next visible byte, so "a \t b" becomes "a b".
            blank = !line.empty();
        } else {
            if (blank) line += ' ';
            blank = false;
            line += c;
        }
    }
    endLine();
    std::string out;
    for (const std::string& l : lines) {
        // Empty lines are dropped, and each kept line ends in '\n'; text of blanks only gives "".
        if (l.empty()) continue;
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace

std::optional<int> MessageNumber(std::string_view answer) {
    // Not a message answer unless it begins with the five prefix bytes.
    if (answer.substr(0, kMessagePrefix.size()) != kMessagePrefix) return std::nullopt;
    std::size_t start = 0;
    // Eight "##" separators are skipped so that start lands on the ninth field; with fewer than
    // eight it is still a message answer, numbered 0.
    for (int field = 1; field < 9; ++field) {
        const std::size_t sep = answer.find("##", start);
        if (sep == std::string_view::npos) return 0;
        start = sep + 2;
    }
    const std::size_t end = answer.find("##", start);
    // The field runs to the next "##" or the end; for example "…##h##42##x" gives 42, and a
    // non-number gives 0.
    return DecimalInteger(answer.substr(start, end == std::string_view::npos ? end : end - start))
        .value_or(0);
}

std::optional<double> ParseVersion(std::string_view answer) {
    std::string_view s = Trim(answer);
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    const std::size_t dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    // Refuses empty text, "." alone, letters, exponents, a second '.' and inner blanks; "
    // 4.4\r\n", "4." and ".5" pass.
    if (whole.size() + fraction.size() == 0 || !std::all_of(whole.begin(), whole.end(), IsDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), IsDigit))
        return std::nullopt;
    // s is not empty here, because the shape check needs at least one digit; the '+' is removed
    // because from_chars refuses it.
    std::string text(s.front() == '+' ? s.substr(1) : s);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string VersionText(double version) {
    // Fixed notation, as the answers give it, in the fewest digits that read back the same.
    std::array<char, 512> buffer{};
    // Fixed format with no precision writes the shortest digits that read back to the same double,
    // e.g. 4.31 gives "4.31" and 0.0 gives "0"; 512 bytes hold even the largest double written
    // this way.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), version,
                                         std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::string PageUtf8(std::string_view bytes) {
    // After a UTF-8 byte order mark the rest is still checked, and bytes that are not valid UTF-8
    // are read as Big5.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        const std::string_view rest = bytes.substr(3);
        return IsUtf8(rest) ? std::string(rest) : Utf8FromBig5(rest);
    }
    // Only the first 2048 bytes are searched, lowercased, so "Charset=BIG5" is found as well.
    const std::string head = Lower(bytes.substr(0, 2048));
    const std::size_t charset = head.find("charset=");
    if (charset != std::string::npos) {
        std::string_view name = std::string_view(head).substr(charset + 8);
        // Opening quotes are skipped, so charset="big5" matches.
        while (!name.empty() && (name.front() == '"' || name.front() == '\''))
            name.remove_prefix(1);
        // Names match by prefix, so "big5-hkscs" is read as Big5.
        if (name.starts_with("big5") || name.starts_with("cp950") || name.starts_with("x-x-big5"))
            return Utf8FromBig5(bytes);
        // A page declared as UTF-8 whose bytes are not valid UTF-8 is read as Big5.
        if (name.starts_with("utf-8") || name.starts_with("utf8")) {
            if (IsUtf8(bytes)) return std::string(bytes);
            return Utf8FromBig5(bytes);
        }
    }
    if (IsUtf8(bytes)) return std::string(bytes);
    return Utf8FromBig5(bytes);
}

std::string HtmlToText(std::string_view html) {
    std::string text;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            i += DecodeEntity(html, i, text);
            continue;
        }
        if (c != '<') {
            text += c;
            ++i;
            continue;
        }
        // A comment is skipped whole; one with no "-->" drops the rest of the page.
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t close = html.find('>', i + 1);
        if (close == std::string_view::npos) break;  // a tag cut off at the end
        std::string_view tag = html.substr(i + 1, close - i - 1);
        const bool ending = !tag.empty() && tag.front() == '/';
        if (ending) tag.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
        const std::string name = Lower(tag.substr(0, nameEnd));
        i = close + 1;
        // Script and style bodies are skipped up to the closing tag, which is found in a
        // lowercased copy of the rest of the page; Lower keeps offsets, so end indexes html too.
        // With no closing tag, the rest of the page is dropped.
        if (!ending && (name == "script" || name == "style")) {
            const std::string lowered = Lower(html.substr(i));
            const std::size_t end = lowered.find("</" + name);
            if (end == std::string::npos) break;
            const std::size_t after = html.find('>', i + end);
            i = after == std::string_view::npos ? html.size() : after + 1;
            continue;
        }
        // End tags break lines as well, so "<p>a</p>b" gives "a" and "b" on separate lines; table
        // cells are parted by a space.
        if (BreaksLine(name))
            text += '\n';
        else if (name == "td" || name == "th")
            text += ' ';
    }
    return TidyLines(text);
}

}  // namespace songdisk
