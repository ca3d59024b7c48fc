/*
 * Finds LibreOffice and runs it headless as a child process to convert documents, and caches
 * flat-text conversions of templates. Each conversion gets a ScratchDirectory that holds the
 * converter's profile, its log and an "out" directory. StartConverter forks the converter in its
 * own process group. WaitConverters polls every started run until it ends or the shared deadline
 * passes. The produced file, named after the input's stem with the format's extension, is then
 * copied into place with CopyFileReplacing. Failures come back as reason strings, with the last
 * line of the converter's log appended when there is one.
 */
#include "platform/office.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// True only for a regular file this process may execute: a directory with the execute bit fails
// the S_ISREG test, and a missing file fails stat.
bool IsExecutable(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

std::string FileUrl(const fs::path& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : p.string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr("/-_.~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// The --convert-to argument is the output extension, a colon, then the converter's export filter
// name. The empty string is reached only for a value outside the enum.
const char* FilterOf(OfficeFormat format) {
    switch (format) {
        case OfficeFormat::Xls:
            return "xls:MS Excel 97";
        case OfficeFormat::Pdf:
            return "pdf:calc_pdf_Export";
        case OfficeFormat::FlatOds:
            return "fods:OpenDocument Spreadsheet Flat XML";
    }
    return "";
}

// Callers predict the converter's output name as the input's stem plus this extension, so each
// entry must match the extension in FilterOf.
const char* ExtensionOf(OfficeFormat format) {
    switch (format) {
        case OfficeFormat::Xls:
            return ".xls";
        case OfficeFormat::Pdf:
            return ".pdf";
        case OfficeFormat::FlatOds:
            return ".fods";
    }
    return "";
}

// The last line the converter wrote, for the reason of a failure.
std::string LastLine(const fs::path& log) {
    // Gives an empty string when the log cannot be read. Trailing newlines and carriage returns
    // are trimmed first, so a log ending "x\nerror: y\n" gives "error: y" rather than an empty
    // last line.
    const std::optional<std::string> text = ReadFile(log);
    if (!text) return {};
    std::string_view t = *text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
    const std::size_t nl = t.rfind('\n');
    return std::string(nl == std::string_view::npos ? t : t.substr(nl + 1));
}

}  // namespace

// When SONGDISK_SOFFICE is present at all, it alone decides: an empty or non-executable value
// gives nothing instead of falling back to PATH.
std::optional<fs::path> FindOffice() {
    if (const char* set = std::getenv("SONGDISK_SOFFICE")) {
        if (!*set || !IsExecutable(set)) return std::nullopt;
        return fs::path(set);
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    // Every PATH directory is tried for soffice before any is tried for libreoffice, so soffice
    // anywhere on PATH wins over a libreoffice that comes earlier.
    for (const char* name : {"soffice", "libreoffice"}) {
        std::size_t start = 0;
        // The `<=` lets the entry after the final colon be read; once end reaches size, start
        // becomes size + 1 and the loop stops. Empty entries such as "a::b" or a trailing colon
        // give end == start and are skipped by the end > start test.
        while (start <= dirs.size()) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string_view::npos) end = dirs.size();
            const fs::path candidate =
                fs::path(std::string(dirs.substr(start, end - start))) / name;
            if (end > start && IsExecutable(candidate)) return candidate;
            start = end + 1;
        }
    }
    return std::nullopt;
}

ScratchDirectory::ScratchDirectory() {
    std::error_code ec;
    // mkdtemp needs a writable buffer ending in XXXXXX, which it overwrites in place with a unique
    // suffix while creating the directory.
    std::string pattern = (fs::temp_directory_path(ec) / "songdisk-XXXXXX").string();
    if (ec) pattern = "/tmp/songdisk-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // On failure path_ stays empty, which is what ok() reports, and errno is left for the callers'
    // SystemReason.
    if (::mkdtemp(buf.data())) path_ = buf.data();
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    // Removes the profile, log and output files along with the directory. Errors are ignored
    // because a destructor has no way to report them.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

namespace {

// A run of the converter under way.
struct Running {
    // pid stays -1 until StartConverter fills it in. scratch is where that run's converter.log
    // lies for the failure reason.
    pid_t pid = -1;
    fs::path scratch;
};

// Starts one run of the converter over the inputs into outDir; its profile and log go into
// scratch. The reason when it cannot start.
std::optional<std::string> StartConverter(const OfficeRun& run, const std::vector<fs::path>& inputs,
                                          const fs::path& outDir, OfficeFormat format,
                                          const fs::path& scratch, Running& running) {
    // The profile is handed over as a file URL through -env:UserInstallation, inside the run's own
    // scratch directory. The inputs follow the options as separate arguments.
    const fs::path log = scratch / "converter.log";
    std::vector<std::string> args = {
        run.program.string(), "-env:UserInstallation=" + FileUrl(scratch / "profile"),
        "--headless",         "--invisible",
        "--norestore",        "--nolockcheck",
        "--nodefault",        "--convert-to",
        FilterOf(format),     "--outdir",
        outDir.string()};
    for (const fs::path& input : inputs) args.push_back(input.string());
    std::vector<char*> argv;
    // execv takes char* const*. The strings in args stay alive and unchanged until the exec, so
    // the cast only satisfies the type.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // argv is built before the fork, so the child only calls setpgid, open, dup2, execv and _exit.
    const pid_t pid = ::fork();
    if (pid < 0) return "cannot start " + run.program.string() + ": " + SystemReason();
    if (pid == 0) {
        // A process group of its own, so that a time-out ends the converter and its children.
        ::setpgid(0, 0);
        // The converter reads nothing from the terminal, and both its output and its errors go to
        // converter.log for LastLine. If either open fails, the child keeps the descriptor it
        // inherited.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in >= 0) ::dup2(in, 0);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    // Filled only after a successful fork, so a run that failed to start is never waited on.
    running = {pid, scratch};
    return std::nullopt;
}

// Waits for runs started together, each within the run's time-out. Nothing for a run that
// ended well (whether each output is there is for the caller to see).
std::vector<std::optional<std::string>> WaitConverters(const OfficeRun& run,
                                                       const std::vector<Running>& runs) {
    // Results are indexed like runs. left counts the runs not yet reaped or lost, and the loop
    // ends when it reaches zero.
    std::vector<std::optional<std::string>> results(runs.size());
    std::vector<bool> done(runs.size(), false);
    std::size_t left = runs.size();
    // One deadline covers every run started together and is measured from the start of waiting.
    // Three runs with a 10-minute time-out all stop 10 minutes after this point, not one after
    // another.
    const auto deadline = std::chrono::steady_clock::now() + run.timeout;
    auto finish = [&](std::size_t i, int status) {
        done[i] = true;
        --left;
        // Whatever the converter left running in its group goes with it.
        ::kill(-runs[i].pid, SIGKILL);
        // Only exit status 0 counts as success. Exit 1 with a log ending "Error: source file could
        // not be loaded" gives "the converter failed (exit 1): Error: source file could not be
        // loaded".
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::string reason = "the converter failed";
        if (WIFEXITED(status))
            reason += " (exit " + std::to_string(WEXITSTATUS(status)) + ")";
        else if (WIFSIGNALED(status))
            reason += " (signal " + std::to_string(WTERMSIG(status)) + ")";
        const std::string last = LastLine(runs[i].scratch / "converter.log");
        if (!last.empty()) reason += ": " + Big5Lossy(last);
        results[i] = reason;
    };
    while (left > 0) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (done[i]) continue;
            int status = 0;
            // WNOHANG polls without blocking, so one slow run does not hold up the others; a
            // return of 0 means that run is still going.
            const pid_t ended = ::waitpid(runs[i].pid, &status, WNOHANG);
            if (ended == runs[i].pid) {
                finish(i, status);
            } else if (ended < 0 && errno != EINTR) {
                done[i] = true;
                --left;
                results[i] = "lost the converter: " + SystemReason();
            }
        }
        if (left == 0) break;
        // Past the deadline, each unfinished run's whole process group is killed and then reaped
        // with a blocking waitpid. A 90000 ms time-out is reported as "90 s".
        if (std::chrono::steady_clock::now() >= deadline) {
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (done[i]) continue;
                int status = 0;
                ::kill(-runs[i].pid, SIGKILL);
                ::waitpid(runs[i].pid, &status, 0);
                results[i] =
                    "the converter did not finish within " +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::seconds>(run.timeout).count()) +
                    " s and was stopped";
            }
            break;
        }
        // Polls every 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return results;
}

// One run of the converter over the inputs into outDir. Nothing when it ended well.
std::optional<std::string> RunConverter(const OfficeRun& run, const std::vector<fs::path>& inputs,
                                        const fs::path& outDir, OfficeFormat format,
                                        const fs::path& scratch) {
    Running running;
    if (auto failed = StartConverter(run, inputs, outDir, format, scratch, running)) return failed;
    // A run that could not start returns its reason without waiting; otherwise this is the single
    // result of waiting for it.
    return WaitConverters(run, {running}).front();
}

// Covers a converter that exited with 0 but left no output file; the log's last line usually tells
// why.
std::string MissingOutput(const fs::path& scratch) {
    std::string reason = "the converter wrote nothing";
    const std::string last = LastLine(scratch / "converter.log");
    if (!last.empty()) reason += ": " + Big5Lossy(last);
    return reason;
}

// Each variable counts only when it is set and non-empty. An empty result makes FlatTextOf skip
// the cache entirely.
fs::path CacheDirectory() {
    if (const char* set = std::getenv("SONGDISK_CACHE_DIR"); set && *set) return set;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return fs::path(xdg) / "songdisk";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "songdisk";
    return {};
}

}  // namespace

std::optional<std::string> ConvertDocuments(const OfficeRun& run,
                                            const std::vector<fs::path>& inputs,
                                            const fs::path& outDir, OfficeFormat format) {
    // All the inputs go through one converter run into scratch/out. Only after that run succeeds
    // is each expected output checked and copied into outDir, so the first missing output stops
    // the copying while earlier copies stay written.
    ScratchDirectory scratch;
    if (!scratch.ok()) return "cannot make a temporary directory: " + SystemReason();
    const fs::path out = scratch.path() / "out";
    std::error_code ec;
    // The error is ignored; an out directory that could not be made shows up later as missing
    // output.
    fs::create_directories(out, ec);
    if (const auto failed = RunConverter(run, inputs, out, format, scratch.path())) return failed;
    for (const fs::path& input : inputs) {
        // For example, input "/x/a.fods" converted to Xls is expected as "out/a.xls".
        const fs::path produced = out / (input.stem().string() + ExtensionOf(format));
        if (!FileExists(produced)) return MissingOutput(scratch.path());
        const fs::path target = outDir / produced.filename();
        // CopyFileReplacing writes a temporary file beside the target and renames it.
        if (!CopyFileReplacing(produced, target)) return CannotWriteMessage(target);
    }
    return std::nullopt;
}

std::vector<std::optional<std::string>> ConvertConcurrently(const OfficeRun& run,
                                                            const std::vector<OfficeJob>& jobs) {
    // Jobs that fail to start are left out of runs, so started maps each index k of runs and
    // scratches back to its job index i.
    std::vector<std::optional<std::string>> results(jobs.size());
    std::vector<std::unique_ptr<ScratchDirectory>> scratches;
    std::vector<Running> runs;
    std::vector<std::size_t> started;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Scratch directories of started jobs are kept in scratches until the copies are done,
        // because destroying one deletes its output. A job that fails to start loses its scratch
        // at once.
        auto scratch = std::make_unique<ScratchDirectory>();
        if (!scratch->ok()) {
            results[i] = "cannot make a temporary directory: " + SystemReason();
            continue;
        }
        std::error_code ec;
        fs::create_directories(scratch->path() / "out", ec);
        Running running;
        if (auto failed = StartConverter(run, {jobs[i].input}, scratch->path() / "out",
                                         jobs[i].format, scratch->path(), running)) {
            results[i] = failed;
            continue;
        }
        runs.push_back(running);
        started.push_back(i);
        scratches.push_back(std::move(scratch));
    }
    // All the started converters are waited on together, under one deadline.
    const std::vector<std::optional<std::string>> ended = WaitConverters(run, runs);
    for (std::size_t k = 0; k < started.size(); ++k) {
        const std::size_t i = started[k];
        if (ended[k]) {
            results[i] = ended[k];
            continue;
        }
        // The converted file is copied straight to the job's own output path rather than into a
        // directory.
        const fs::path produced = scratches[k]->path() / "out" /
                                  (jobs[i].input.stem().string() + ExtensionOf(jobs[i].format));
        if (!FileExists(produced))
            results[i] = MissingOutput(scratches[k]->path());
        else if (!CopyFileReplacing(produced, jobs[i].output))
            results[i] = CannotWriteMessage(jobs[i].output);
    }
    return results;
}

std::optional<std::string> ConvertDocument(const OfficeRun& run, const fs::path& input,
                                           const fs::path& output, OfficeFormat format) {
    // Works like ConvertDocuments for one input, except that the result goes to the chosen output
    // path and name instead of one built from the stem.
    ScratchDirectory scratch;
    if (!scratch.ok()) return "cannot make a temporary directory: " + SystemReason();
    const fs::path out = scratch.path() / "out";
    std::error_code ec;
    fs::create_directories(out, ec);
    if (const auto failed = RunConverter(run, {input}, out, format, scratch.path())) return failed;
    const fs::path produced = out / (input.stem().string() + ExtensionOf(format));
    if (!FileExists(produced)) return MissingOutput(scratch.path());
    if (!CopyFileReplacing(produced, output)) return CannotWriteMessage(output);
    return std::nullopt;
}

std::optional<std::string> FlatTextOf(const OfficeRun& run, const fs::path& file,
                                      std::string& reason) {
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        reason = SystemReason();
        return std::nullopt;
    }
    // The cache key is the hash of the file's bytes in hex, a dash and the byte count in decimal,
    // so a 5120-byte template gives "<hash>-5120.fods".
    char name[40];
    std::snprintf(name, sizeof name, "%016zx-%zu.fods", std::hash<std::string_view>{}(*bytes),
                  bytes->size());
    const fs::path cacheDir = CacheDirectory();
    // A cache hit returns without any scratch directory or converter run.
    if (!cacheDir.empty())
        if (auto cached = ReadFile(cacheDir / "templates" / name)) return cached;
    ScratchDirectory scratch;
    if (!scratch.ok()) {
        reason = SystemReason();
        return std::nullopt;
    }
    // The converter names its output after its input: the copy keeps the name simple.
    const fs::path input = scratch.path() / ("template" + file.extension().string());
    const fs::path flat = scratch.path() / "template.fods";
    if (!WriteFileAtomic(input, *bytes)) {
        reason = CannotWriteMessage(input);
        return std::nullopt;
    }
    // The copy in scratch is converted to flat text at "template.fods", which ConvertDocument
    // writes through CopyFileReplacing.
    if (auto failed = ConvertDocument(run, input, flat, OfficeFormat::FlatOds)) {
        reason = *failed;
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(flat);
    // The cache only saves time: a cache that cannot be written is no failure.
    if (text && !cacheDir.empty() && CreateDirectories(cacheDir / "templates"))
        (void)WriteFileAtomic(cacheDir / "templates" / name, *text);
    return text;
}

}  // namespace songdisk
