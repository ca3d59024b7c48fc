// The edge between the program's Big5 texts and Qt's strings.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {

// A Big5 text of the program shown in a widget.
inline QString Q(std::string_view big5) {
    const std::string utf8 = Utf8FromBig5(big5);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// One of the program's own texts.
inline QString Q(Txt id) {
    return QString::fromUtf8(TUtf8(id));
}
// What the operator typed, in Big5; nothing when a character cannot be held (bad names it).
inline std::optional<std::string> Big5Of(const QString& text, std::string* bad = nullptr) {
    Big5Result r = Big5FromUtf8(text.toStdString());
    if (r.ok) return std::move(r.text);
    if (bad) *bad = NotBig5Message(text.toStdString(), r);
    return std::nullopt;
}

// The Ming (serif) face that stands for 新細明體.
inline const char* kMingFamily = "AR PL UMing TW";

}  // namespace songdisk::gui
