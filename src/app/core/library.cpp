#include "app/core/library.h"

namespace songdisk {

Library::Library(std::filesystem::path root, Services services)
    : root_(std::move(root)),
      clock_(services.clock),
      prompts_(services.prompts),
      sound_(services.sound ? services.sound : &systemSound_),
      catalogue_(root_, clock_),
      listContext_{catalogue_.flags, root_ / "000", allSong_, lists_, settings_, collator_},
      intakeContext_{root_, settings_, phoneticTable_, kana_, singerPicker_, singerDatabase_} {}

}  // namespace songdisk
