// The office converter: LibreOffice run headless to turn a document into another format (a
// flat OpenDocument spreadsheet into a .xls workbook or a PDF, a workbook into flat text).
// Each run gets a private profile directory, so two runs never share one, and a time-out, so a
// converter that hangs cannot hang the program. The result is written under a temporary name
// and renamed into place: a failed or interrupted run leaves no half-written file.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

// The converter program: SONGDISK_SOFFICE when it is set (an empty value: none), else soffice
// or libreoffice on PATH. Nothing when no executable program is found.
std::optional<std::filesystem::path> FindOffice();

// The package that provides the converter on this system, for the message that asks for it.
inline constexpr std::string_view kOfficePackage = "libreoffice-calc-nogui";

// The target formats and the converter's filters for them.
enum class OfficeFormat { Xls, Pdf, FlatOds };

struct OfficeRun {
    std::filesystem::path program;
    std::chrono::milliseconds timeout{std::chrono::minutes(10)};
};

// Converts input into output in the given format. Nothing when it was written; otherwise the
// reason (Big5, for a message), with output left as it was.
std::optional<std::string> ConvertDocument(const OfficeRun& run, const std::filesystem::path& input,
                                           const std::filesystem::path& output,
                                           OfficeFormat format);

// Converts each input into its output, all at once: one run of the converter a document, so
// that each takes a processor of its own. One result a job, as ConvertDocument's.
struct OfficeJob {
    std::filesystem::path input, output;
    OfficeFormat format;
};
std::vector<std::optional<std::string>> ConvertConcurrently(const OfficeRun& run,
                                                            const std::vector<OfficeJob>& jobs);

// Converts several inputs in one run of the converter, each into outDir under its own stem
// with the format's extension. Nothing when every one was written.
std::optional<std::string> ConvertDocuments(const OfficeRun& run,
                                            const std::vector<std::filesystem::path>& inputs,
                                            const std::filesystem::path& outDir,
                                            OfficeFormat format);

// The flat OpenDocument text of a workbook file, converted once and then kept in the cache
// directory (SONGDISK_CACHE_DIR, else $XDG_CACHE_HOME/songdisk, else ~/.cache/songdisk) under
// the hash of the file's bytes, so that an unchanged template costs no converter run.
// Nothing, with the reason in `reason`, when it cannot be converted.
std::optional<std::string> FlatTextOf(const OfficeRun& run, const std::filesystem::path& file,
                                      std::string& reason);

// A directory of its own under the system's temporary directory, removed with this object.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

}  // namespace songdisk
