// The health check of the library disk from the command line.
#include "app/core/doctor_command.h"

#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/json.h"
#include "app/core/library.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::cli {

namespace {

// Gives the lowercase name written in the JSON "area" field; an area outside the switch gives an
// empty name.
std::string_view AreaName(DoctorArea area) {
    switch (area) {
        case DoctorArea::Catalogue:
            return "catalogue";
        case DoctorArea::Media:
            return "media";
        case DoctorArea::Lists:
            return "lists";
        case DoctorArea::Settings:
            return "settings";
    }
    return "";
}

// Plain output is FindingLine's text. JSON output is one object per line, with the Big5 where and
// what converted to UTF-8 and repairable given as "yes" or "no".
void PrintFinding(const Finding& f, bool json) {
    if (!json) {
        PrintLine(FindingLine(f));
        return;
    }
    PrintUtf8Line(JsonObject({{"kind", std::string(KindName(f.kind))},
                              {"area", std::string(AreaName(AreaOf(f.kind)))},
                              {"where", Utf8FromBig5(f.where)},
                              {"what", Utf8FromBig5(f.what)},
                              {"repairable", IsRepairable(f.kind) ? "yes" : "no"}}));
}

}  // namespace

int CmdDoctor(const Invocation& inv, ConsolePrompts& prompts) {
    const bool json = inv.Flag("--json");
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    // Only a repair writes: it holds the lock; a look runs beside any writer.
    if (!inv.Flag("--repair"))
        lib.store().OpenReadOnly();
    else
        LockForWriting(inv, prompts, lib);
    DoctorReport report = CheckLibraryHealth(lib, true);
    // A repair runs only when it is asked for and the first check found something. The check is
    // then run again, so the findings printed and the exit code reflect what is left.
    if (inv.Flag("--repair") && !report.Clean()) {
        for (const std::string& done : RepairLibrary(lib, report)) {
            if (json)
                PrintUtf8Line(JsonObject({{"repaired", Utf8FromBig5(done)}}));
            else
                PrintUtf8Line("repaired: " + Utf8FromBig5(done));
        }
        // What is left after the repair.
        report = CheckLibraryHealth(lib, true);
    }
    for (const Finding& f : report.findings) PrintFinding(f, json);
    const std::vector<std::string> lines = DoctorReportLines(report);
    // The summary is the report's last line, sent as info, so --quiet hides it. The exit code is
    // kDone only when the final report is clean.
    prompts.ShowInfo(lines.back());
    return report.Clean() ? kDone : kFailed;
}

}  // namespace songdisk::cli
