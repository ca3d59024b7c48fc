// Closing a library: the two questions that offer to bring the ZR index and the cloud song
// book up to date.
#pragma once

#include <functional>

namespace songdisk {

class Library;

// The commands the closing questions start. An unset export runs ExportZrIndex; an unset
// upload runs UploadCloudBookOnce.
struct ShutdownActions {
    std::function<void()> exportZrIndex;
    // The upload itself (the wait window and messages come around it); true when it succeeded.
    std::function<bool()> uploadCloudBook;
};

void CloseLibrary(Library& lib, const ShutdownActions& actions = {});

}  // namespace songdisk
