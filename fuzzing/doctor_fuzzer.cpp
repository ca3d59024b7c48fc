// The health check over a library whose song.qj2 and setting.ini are the fuzzer's bytes.
//
// The check reads and never writes: every file of the library is byte for byte as it was
// afterwards, whatever the bytes. Every finding names where and what, and a catalogue whose
// load check passes without repair gives no finding of its lines.

#include <cstdint>
#include <map>
#include <string>

#include "app/core/doctor_command.h"
#include "app/core/library.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "fuzz_support.h"
#include "platform/clock.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;
namespace fs = std::filesystem;

constexpr const char* kTarget = "doctor";

std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files = FilesIn(root);
    for (auto& [name, bytes] : FilesIn(root / "000")) files["000/" + name] = std::move(bytes);
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    const fs::path& root = dir.path();
    const std::string_view input = AsText(data, size);
    dir.Empty();
    fs::create_directories(root / "000");
    WriteWhole(root / kCatalogueName, input);
    WriteWhole(root / kSettingsName, input);
    const auto before = Snapshot(root);

    ManualClock clock;
    CountingPrompts prompts;
    SilentSound sound;
    Library lib(root, {clock, prompts, &sound});
    DoctorReport report;
    try {
        report = CheckLibraryHealth(lib, true);
    } catch (const std::exception& e) {
        Broken(kTarget, std::string("an exception left the check: ") + e.what());
    }
    if (Snapshot(root) != before) Broken(kTarget, "the check changed a file of the library");
    for (const Finding& f : report.findings)
        if (f.where.empty() || f.what.empty())
            Broken(kTarget, std::string("a finding of ") + std::string(KindName(f.kind)) +
                                " without its place or text");
    for (const SettingProblem& p : SettingsProblems(input))
        if (p.line == 0) Broken(kTarget, "a settings problem on line 0");
    return 0;
}
