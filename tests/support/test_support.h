// What the tests of the whole core share: the helpers of the lower layers' tests and the
// access fixtures have to the library's parts.
#pragma once

#include <memory>

#include "app/core/library.h"
#include "catalogue_lines.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "scripted_prompts.h"
#include "store_library.h"
#include "test_files.h"

namespace songdisk {

// The tables a fixture fills by hand.
struct LibraryTestAccess {
    static KanaTables& Kana(Library& lib) { return lib.kana_; }
};

namespace test {

// The library a test of the core's commands works on, with what it is given from outside: a
// fresh directory, a clock that moves only when told, scripted prompts and a sound player
// that records. Fixtures take it as a base, so its parts read as their own members.
struct CoreLibrary {
    TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    RecordingSoundPlayer sound;
    Library lib{dir.path(), {clock, prompts, &sound}};

    // The program stopped (its lock went with it) and starts again on the same library, now
    // answering through `answers`: the new run's library, not yet opened.
    std::unique_ptr<Library> Restart(Prompts& answers) {
        lib.store().Close();
        return std::make_unique<Library>(dir.path(), Services{clock, answers, &sound});
    }
};

}  // namespace test

}  // namespace songdisk
