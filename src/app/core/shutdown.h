// Closing a library: the two questions that offer to bring the ZR index and the cloud song
// book up to date.
#pragma once

#include <functional>

namespace songdisk {

class Library;

// The commands the closing questions start. An unset export runs ExportZrIndex; an unset
// upload is reported as not available yet.
struct ShutdownActions {
    std::function<void()> exportZrIndex;
    // Returns true when the upload succeeded.
    std::function<bool()> uploadCloudBook;
};

void CloseLibrary(Library& lib, const ShutdownActions& actions = {});

}  // namespace songdisk
