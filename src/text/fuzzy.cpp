/*
 * Computes edit distance with the two-row dynamic programme over at most 255 bytes of each text.
 * Only the previous and the current row are kept, in fixed arrays. EditDistance is the bounded
 * form with a limit no row can reach.
 */
#include "text/fuzzy.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {
namespace {

std::string_view Cut(std::string_view text) {
    return text.substr(0, kEditDistanceMaxBytes);
}

}  // namespace

int BoundedEditDistance(std::string_view a, std::string_view b, int limit) {
    a = Cut(a);
    b = Cut(b);
    std::array<int, kEditDistanceMaxBytes + 1> previous;
    std::array<int, kEditDistanceMaxBytes + 1> current;
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        int rowLeast = current[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({substitute, previous[j] + 1, current[j - 1] + 1});
            rowLeast = std::min(rowLeast, current[j]);
        }
        // A row cut short returns its least value, which is above limit; "abc" against "xyz" with
        // limit 0 stops after the first row and returns 1.
        if (rowLeast > limit) return rowLeast;
        std::swap(previous, current);
    }
    // After the last swap the finished row is in previous; when a is empty the loop never runs and
    // the result is the length of b.
    return previous[b.size()];
}

int EditDistance(std::string_view a, std::string_view b) {
    // No row of two 255-byte texts can have a least value of 510, so this limit never stops the
    // work early.
    return BoundedEditDistance(a, b, static_cast<int>(2 * kEditDistanceMaxBytes));
}

}  // namespace songdisk
