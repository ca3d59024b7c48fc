#include "text/lines.h"

namespace songdisk {

std::vector<LineSpan> SplitLineSpans(std::string_view data) {
    std::vector<LineSpan> lines;
    lines.reserve(data.size() / 128 + 1);  // catalogue lines are 127 bytes
    std::size_t start = 0;
    std::size_t i = 0;
    const std::size_t n = data.size();
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.push_back({start, i - start});
            i += (c == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.push_back({start, n - start});
    return lines;
}

std::vector<std::string> SplitLines(std::string_view data) {
    std::vector<std::string> lines;
    const std::vector<LineSpan> spans = SplitLineSpans(data);
    lines.reserve(spans.size());
    for (const LineSpan& s : spans) lines.emplace_back(data.substr(s.offset, s.size));
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

}  // namespace songdisk
