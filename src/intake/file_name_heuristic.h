// The two original formats (0 and 8): the file name is cleaned of prefixes and markers, then
// the name and the singer are told apart by the known singers and by the separators.
#pragma once

#include <string>
#include <string_view>

#include "intake/file_name_format.h"

namespace songdisk {

class SingerPicker;
struct SingerDatabase;

// The clean-up of a file name (without its extension, "-" already turned into "_"): bracketed
// parts removed when removeBrackets is set ("(" ")", "[" "]", "{" "}", until nothing changes),
// the language markers turned into "__" and the markers 瑞影 and 揚聲 removed (first
// occurrence of each), runs of "_" made single, and a numeric prefix such as "012_" removed.
std::string CleanFileName(std::string_view fileName, bool removeBrackets);

// Name, singer and classes of a cleaned file name. The name may come out empty or with
// surrounding blanks; the caller settles those.
ParsedFileName ParseCleanedFileName(std::string_view cleaned, const SingerPicker& picker,
                                    const SingerDatabase& database);

}  // namespace songdisk
