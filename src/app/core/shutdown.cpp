/*
 * Asks the two closing questions of a library in turn, each only when its target looks older than
 * the catalogue file, and runs the given action or its default.
 */
#include "app/core/shutdown.h"

#include <string>

#include "app/core/library.h"
#include "app/core/online_commands.h"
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
    // True when okdata.zrx has no time, or both have times and the index's is smaller; a catalogue
    // without a time asks nothing when the index exists.
    const bool zrOlder = !zrAge || (age && *zrAge < *age);
    if (zrOlder && prompts.AskYesNo(T(Txt::AskZrExport))) {
        if (actions.exportZrIndex)
            actions.exportZrIndex();
        else
            (void)ExportZrIndex(lib);
    }
    // A catalogue without a time counts as 0, so the upload is then offered only when
    // cbookLastUpdate is below 0.
    const long long catalogueAge = age ? *age : 0;
    if (lib.settings().cbookEnable && lib.settings().cbookLastUpdate < catalogueAge &&
        prompts.AskYesNo(T(Txt::AskCloudUpload))) {
        const std::function<bool()> upload = actions.uploadCloudBook
                                                 ? actions.uploadCloudBook
                                                 : [&lib] { return UploadCloudBookOnce(lib); };
        (void)CloudUploadCommand(lib, upload);
    }
}

}  // namespace songdisk
