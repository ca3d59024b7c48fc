/*
 * Runs the catalogue's part of opening a library, and a look-only variant that only reports.
 * Opening converts older files, requires song.qj2, then runs the load check and scrambles a plain
 * catalogue. Looking names what opening would convert, take from the .bak, or find missing, and
 * otherwise runs the check with nothing written.
 */
#include "catalogue/catalogue_startup.h"

#include "catalogue/catalogue_file.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/texts.h"

namespace songdisk {

std::string MissingCatalogueMessage(const std::filesystem::path& root) {
    const std::string dir = PathText(root);
    return T(Txt::NoCatalogueIn) + dir + "\n" + T(Txt::NoCatalogueHintPrefix) + dir +
           T(Txt::NoCatalogueHintSuffix);
}

bool PrepareCatalogue(CatalogueFile& catalogue, Prompts& prompts) {
    // Conversion comes before the existence test, so older files can supply the song.qj2 tested
    // below.
    catalogue.ConvertOlderFiles(prompts);
    if (!FileExists(catalogue.Path())) {
        prompts.ShowError(MissingCatalogueMessage(catalogue.Root()));
        return false;
    }
    // Because of the short-circuit order, scrambling runs only after the check has passed.
    return catalogue.CheckCatalogue(prompts) && catalogue.ScramblePlainCatalogue(prompts);
}

bool CatalogueFound(const CatalogueFile& catalogue) {
    const std::filesystem::path& root = catalogue.Root();
    return FileExists(catalogue.Path()) || FileExists(catalogue.BakPath()) ||
           FileExists(root / kLegacyCatalogueName) || FileExists(root / kOldestCatalogueName);
}

bool LookAtCatalogue(CatalogueFile& catalogue, Prompts& prompts) {
    const auto root = catalogue.Root();
    if (!FileExists(catalogue.Path())) {
        // song.qj is reported before song1.txt when both exist.
        for (const char* older : {kLegacyCatalogueName, kOldestCatalogueName}) {
            if (FileExists(root / older)) {
                prompts.ShowError(T(Txt::CheckWouldConvert) + PathText(root / older));
                return false;
            }
        }
        if (FileExists(catalogue.BakPath())) {
            prompts.ShowError(T(Txt::CheckWouldTakeBak) + PathText(catalogue.BakPath()));
            return false;
        }
        prompts.ShowError(MissingCatalogueMessage(root));
        return false;
    }
    return catalogue.CheckCatalogue(prompts, true);
}

}  // namespace songdisk
