// The catalogue's share of opening a library: conversions of older files, the load check and
// the scrambling of a plain catalogue.
#pragma once

#include <filesystem>
#include <string>

namespace songdisk {

class CatalogueFile;
class Prompts;

// False stops the opening; the reason has been shown. A missing catalogue is reported with
// how to create one.
// The error for a library directory without a catalogue, with how to create one.
std::string MissingCatalogueMessage(const std::filesystem::path& root);

[[nodiscard]] bool PrepareCatalogue(CatalogueFile& catalogue, Prompts& prompts);

// True when the directory holds a catalogue in any form that PrepareCatalogue takes (song.qj2,
// its .bak, song.qj or song1.txt): a directory without one is no library, and nothing may be
// made in it.
[[nodiscard]] bool CatalogueFound(const CatalogueFile& catalogue);
// The same check, looking only: true when the catalogue loads as it is; otherwise false after
// saying what is wrong or what the opening would convert or repair. Writes nothing.
[[nodiscard]] bool LookAtCatalogue(CatalogueFile& catalogue, Prompts& prompts);

}  // namespace songdisk
