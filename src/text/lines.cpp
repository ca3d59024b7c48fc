#include "text/lines.h"

#include <algorithm>
#include <cstring>

namespace songdisk {

std::vector<LineSpan> SplitLineSpans(std::string_view data) {
    std::vector<LineSpan> lines;
    lines.reserve(data.size() / 128 + 1);  // catalogue lines are 127 bytes
    const char* const base = data.data();
    const std::size_t n = data.size();
    // The next CR and the next LF at or after a position, each found by memchr and looked for
    // again only once passed, so the bytes are scanned twice at most.
    auto next = [&](char c, std::size_t from) {
        const void* p = from < n ? std::memchr(base + from, c, n - from) : nullptr;
        return p ? static_cast<std::size_t>(static_cast<const char*>(p) - base) : n;
    };
    std::size_t start = 0;
    std::size_t cr = next('\r', 0);
    std::size_t lf = next('\n', 0);
    while (true) {
        const std::size_t at = std::min(cr, lf);
        if (at >= n) break;
        lines.push_back({start, at - start});
        start = at + ((at == cr && lf == at + 1) ? 2 : 1);
        if (cr < start) cr = next('\r', start);
        if (lf < start) lf = next('\n', start);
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
