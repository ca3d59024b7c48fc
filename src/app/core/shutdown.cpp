#include "app/core/shutdown.h"

#include <string>

#include "app/core/library.h"
#include "app/core/zr_commands.h"
#include "catalogue/settings.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/texts.h"

namespace songdisk {

void CloseLibrary(Library& lib, const ShutdownActions& actions) {
    if (!lib.startupSucceeded()) return;
    Prompts& prompts = lib.prompts();
    // A missing file counts as older than any existing one.
    const auto age = PackedFileTime(lib.catalogue().Path());
    const auto zrAge = PackedFileTime(lib.ListDirectory() / "okdata.zrx");
    const bool zrOlder = !zrAge || (age && *zrAge < *age);
    if (zrOlder && prompts.AskYesNo(T(Txt::AskZrExport))) {
        if (actions.exportZrIndex)
            actions.exportZrIndex();
        else
            (void)ExportZrIndex(lib);
    }
    if (lib.settings().cbookEnable) {
        const long long catalogueAge = age ? *age : 0;
        if (lib.settings().cbookLastUpdate < catalogueAge &&
            prompts.AskYesNo(T(Txt::AskCloudUpload))) {
            if (!actions.uploadCloudBook) {
                prompts.ShowInfo(T(Txt::CommandNotAvailableYet) + T(Txt::AskCloudUploadCommand));
                return;
            }
            prompts.ShowWaitWindow(T(Txt::CloudUploadWait));
            const bool ok = actions.uploadCloudBook();
            prompts.CloseWaitWindow();
            if (ok) {
                const std::string value = std::to_string(catalogueAge);
                WriteSetting(lib.Root() / kSettingsName, kCbookSection, "LastUpdate", value);
                lib.settings().cbookLastUpdate = catalogueAge;
                prompts.ShowInfo(T(Txt::CloudUploadDone));
            } else {
                prompts.ShowInfo(T(Txt::CloudUploadFailed));
            }
        }
    }
}

}  // namespace songdisk
