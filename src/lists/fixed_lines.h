// The lines of one list file in memory as the file's own bytes: every line of one width,
// each followed by CR LF, so that line k starts at byte k * (width + 2) and the file is these
// bytes and its terminator. The width is that of the first line put in; a line of another
// length is cut or padded with blanks to it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace songdisk {

class FixedLines {
public:
    std::size_t size() const { return bytes_.size() / Stride(); }
    bool empty() const { return bytes_.empty(); }
    std::size_t width() const { return width_; }
    std::string_view operator[](std::size_t i) const {
        return {bytes_.data() + i * Stride(), width_};
    }
    // Every line with its CR LF, from line `first` on.
    std::string_view BytesFrom(std::size_t first) const {
        const std::size_t at = std::min(first * Stride(), bytes_.size());
        return std::string_view(bytes_).substr(at);
    }

    void push_back(std::string_view line) {
        if (bytes_.empty()) width_ = line.size();
        const std::size_t kept = std::min(line.size(), width_);
        bytes_.append(line.data(), kept);
        bytes_.append(width_ - kept, ' ');
        bytes_ += "\r\n";
    }
    // Replaces line i; a list shorter than that is first filled with blank lines.
    void Put(std::size_t i, std::string_view line) {
        if (bytes_.empty()) width_ = line.size();
        while (size() <= i) {
            bytes_.append(width_, ' ');
            bytes_ += "\r\n";
        }
        char* out = bytes_.data() + i * Stride();
        const std::size_t kept = std::min(line.size(), width_);
        std::copy_n(line.data(), kept, out);
        std::fill_n(out + kept, width_ - kept, ' ');
    }
    void erase(std::size_t i) { bytes_.erase(i * Stride(), Stride()); }
    void clear() {
        bytes_.clear();
        width_ = 0;
    }
    void reserve(std::size_t lines, std::size_t width) { bytes_.reserve(lines * (width + 2)); }

private:
    std::size_t Stride() const { return width_ + 2; }
    std::string bytes_;
    std::size_t width_ = 0;
};

}  // namespace songdisk
