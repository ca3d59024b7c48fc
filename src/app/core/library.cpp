/*
 * Builds a library from its root and injected services, using the library's own system sound
 * player when no player is given.
 */
#include "app/core/library.h"

namespace songdisk {

// The store and intake context take settings, tables and the store, all declared, and so
// constructed, before them.
Library::Library(std::filesystem::path root, Services services)
    : root_(std::move(root)),
      clock_(services.clock),
      prompts_(services.prompts),
      sound_(services.sound ? services.sound : &systemSound_),
      store_(root_, clock_, prompts_, settings_),
      intakeContext_{root_,          settings_, phoneticTable_, kana_, store_.singerPicker(),
                     singerDatabase_} {}

}  // namespace songdisk
