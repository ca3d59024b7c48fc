// What the tests of the whole core share: the helpers of the lower layers' tests and the
// access fixtures have to the library's parts.
#pragma once

#include "app/core/library.h"
#include "catalogue_lines.h"
#include "scripted_prompts.h"
#include "store_library.h"
#include "test_files.h"

namespace songdisk {

// The tables a fixture fills by hand.
struct LibraryTestAccess {
    static KanaTables& Kana(Library& lib) { return lib.kana_; }
};

}  // namespace songdisk
