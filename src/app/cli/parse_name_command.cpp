#include <string>

#include "app/cli/cli.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/library.h"
#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace songdisk::cli {
namespace {

// The known singers as the program has them after start-up. With a catalogue that is the
// whole start-up (the picker then also holds the singers of the catalogue's songs); without
// one, the settings and singer.bin alone, so that names can be tried on a directory of media
// files before any catalogue exists.
bool LoadKnownSingers(const Invocation& inv, Prompts& prompts, Library& lib) {
    if (FileExists(inv.library / kCatalogueName)) return OpenForCommand(inv, prompts, lib);
    lib.settings = LoadSettings(lib.Root() / kSettingsName);
    LoadSingerDatabase(lib.Root(), lib.singerDatabase, lib.phoneticTable);
    for (const std::string& message : SingerLoadMessages(lib.singerDatabase, lib.Root()))
        prompts.ShowWarning(message);
    RebuildSingerPicker(lib.singerPicker, lib.singerDatabase);
    if (inv.format) lib.settings.songNameFormat = *inv.format;
    return true;
}

// Passes every message on and remembers whether an error was among them.
class ErrorWatch final : public Prompts {
public:
    explicit ErrorWatch(Prompts& inner) : inner_(inner) {}
    void ShowError(const std::string& text) override {
        errorShown = true;
        inner_.ShowError(text);
    }
    void ShowWarning(const std::string& text) override { inner_.ShowWarning(text); }
    void ShowInfo(const std::string& text) override { inner_.ShowInfo(text); }
    bool AskYesNo(const std::string& text) override { return inner_.AskYesNo(text); }
    void ShowWaitWindow(const std::string& text) override { inner_.ShowWaitWindow(text); }
    void CloseWaitWindow() override { inner_.CloseWaitWindow(); }

    bool errorShown = false;

private:
    Prompts& inner_;
};

}  // namespace

int CmdParseName(const Invocation& inv, Prompts& prompts) {
    const std::string& arg = inv.Arg("PATH");
    const std::u8string utf8Path(arg.begin(), arg.end());
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    const auto path = WindowsFormOfPath(std::filesystem::path(utf8Path), prompts);
    if (!path) return kFailed;
    SystemClock clock;
    Library lib(inv.library, clock);
    if (!LoadKnownSingers(inv, prompts, lib)) return kFailed;
    ErrorWatch watch(prompts);
    const ParsedFileName parsed =
        ParseMediaFileName(*path, lib.settings, lib.singerPicker, lib.singerDatabase, watch);
    if (watch.errorShown) return kFailed;  // the custom folder form lacks its file part
    PrintLine("name: " + parsed.name);
    PrintLine("singer: " + parsed.singer);
    PrintLine("singer-class: " + std::to_string(parsed.singerClass));
    PrintLine("song-class: " + std::to_string(parsed.songClass));
    PrintLine(std::string("recognised: ") + (parsed.recognised ? "yes" : "no"));
    return kDone;
}

}  // namespace songdisk::cli
