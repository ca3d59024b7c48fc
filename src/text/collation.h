// The locale order of texts: the Traditional Chinese (Taiwan) collation, whose default orders
// Chinese characters by strokes. Texts are Big5; they are compared in their Unicode form.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace songdisk {

class LocaleCollator {
public:
    LocaleCollator();
    ~LocaleCollator();
    LocaleCollator(const LocaleCollator&) = delete;
    LocaleCollator& operator=(const LocaleCollator&) = delete;

    // Negative, zero or positive, as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;
    // A byte string whose plain comparison gives the same order as Compare. Compute it once
    // for texts that are compared many times.
    std::string SortKey(std::string_view big5) const;

private:
    struct Closer {
        void operator()(UCollator* c) const;
    };
    std::unique_ptr<UCollator, Closer> collator_;
};

}  // namespace songdisk
