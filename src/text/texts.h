// The program's own texts, in Big5. The UTF-8 source of each is in texts.def.
#pragma once

#include <string>

namespace songdisk {

enum class Txt {
#define X(id, text) id,
#include "text/texts.def"
#undef X
    Count_
};

// The Big5 form of a text of the program.
const std::string& T(Txt id);
// The text in UTF-8, as written in the source.
const char* TUtf8(Txt id);

}  // namespace songdisk
