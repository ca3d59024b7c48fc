#include "catalogue/catalogue_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

#include "catalogue/scramble.h"
#include "catalogue/song_table.h"
#include "platform/beside.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {

using std::chrono::milliseconds;

bool WriteStringToFile(const CatalogueFlags& flags, Prompts& prompts,
                       const std::filesystem::path& path, std::string_view text,
                       std::size_t index) {
    if (flags.writesSuspended) return true;
    if (text.empty()) {
        prompts.ShowError(T(Txt::BlankStringPrefix) + PathText(path) + ":" + std::to_string(index) +
                          T(Txt::BlankStringSuffix));
        return false;
    }
    std::string line(text);
    line += "\r\n";
    if (!WriteAt(path, static_cast<std::uint64_t>(index) * line.size(), line)) {
        prompts.ShowError(T(Txt::OpenFilePrefix) + PathText(path) + T(Txt::OpenFileSuffix));
        return false;
    }
    return true;
}

const CatalogueFlags& WritingFlags() {
    static const CatalogueFlags writing;
    return writing;
}

CatalogueFile::CatalogueFile(std::filesystem::path root, Clock& clock, const CatalogueFlags& flags)
    : root_(std::move(root)), flags_(flags), clock_(clock) {}

std::filesystem::path CatalogueFile::Path() const {
    return root_ / kCatalogueName;
}
std::filesystem::path CatalogueFile::BakPath() const {
    return root_ / (std::string(kCatalogueName) + ".bak");
}
std::filesystem::path CatalogueFile::BackupPath() const {
    return root_ / (std::string(kCatalogueName) + ".backup");
}

// Each step that fails leaves the files as they were, and the load that follows reports
// what is missing; the steps are tried again at the next start.
void CatalogueFile::ConvertOlderFiles(Prompts& prompts) {
    const auto oldest = root_ / kOldestCatalogueName;
    const auto legacy = root_ / kLegacyCatalogueName;
    NoteFileReplaced();
    if (FileExists(oldest) && !FileExists(legacy)) {
        (void)RenameFile(oldest, legacy);
        SettlePause(clock_, milliseconds(50));
    }
    if (FileExists(legacy) && !FileExists(Path())) {
        // The old file is kept under its own name until the new one is safely written.
        if (ConvertLegacyCatalogue(prompts)) {
            SettlePause(clock_, milliseconds(50));
            (void)RenameFile(legacy, root_ / (std::string(kLegacyCatalogueName) + ".backup"));
        }
    }
    if (!FileExists(Path()) && FileExists(BakPath())) {
        (void)RenameFile(BakPath(), Path());
        SettlePause(clock_, milliseconds(50));
    }
    if (FileExists(Path()) && !FileExists(BackupPath())) {
        (void)CopyFileReplacing(Path(), BackupPath());
    }
}

namespace {

// Bytes from..to (1-based, inclusive) of s, as far as s reaches.
std::string_view Bytes(std::string_view s, std::size_t from, std::size_t to) {
    if (from > s.size()) return {};
    return s.substr(from - 1, std::min(to, s.size()) - from + 1);
}

bool IsLayoutA(std::string_view line) {
    for (std::size_t pos : {70, 87, 89, 91, 94})
        if (pos > line.size() || line[pos - 1] != ';') return false;
    return true;
}

std::string ConvertLegacyLine(std::string line, bool layoutA) {
    if (!layoutA) return std::string(Bytes(line, 1, 119)) + " ; ;";
    // No phonetic code, no priority, and singer classes 3 and 4 for what are now 1 and 2.
    if (line.size() < 100) line = std::string(Bytes(line, 1, 98)) + " ; ; ; ;";
    if (line[87] == '3')
        line[87] = '1';
    else if (line[87] == '4')
        line[87] = '2';
    std::string out(Bytes(line, 1, 67));
    out += std::string(10, ' ') + ";";
    out += Bytes(line, 68, 87);
    out += " ;";
    out += Bytes(line, 88, 106);
    out += " ; ;";
    return out;
}

}  // namespace

bool CatalogueFile::ConvertLegacyCatalogue(Prompts& prompts) {
    const auto legacy = root_ / kLegacyCatalogueName;
    auto data = ReadFile(legacy);
    if (!data) {
        prompts.ShowError(T(Txt::CannotReadFile) + PathText(legacy));
        return false;
    }
    std::vector<std::string> lines = SplitLines(*data);
    std::vector<std::string> converted;
    bool layoutA = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].size() < 98) break;
        if (n == 0) layoutA = IsLayoutA(lines[0]);
        converted.push_back(ConvertLegacyLine(std::move(lines[n]), layoutA));
    }
    NoteFileReplaced();
    if (!WriteFileAtomic(Path(), JoinLinesCrLf(converted))) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(Path()));
        return false;
    }
    return true;
}

namespace {

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// Runs firstBad(from, to) over the two halves of [0, count), the second half on a second
// thread, and gives the first line either found (kNoLine when neither did).
template <class FirstBad>
std::size_t FirstBadLineOfTwoHalves(std::size_t count, FirstBad firstBad) {
    const std::size_t half = count / 2;
    auto secondHalf = StartBeside(firstBad, half, count);
    const std::size_t bad = firstBad(std::size_t{0}, half);
    const std::size_t badLater = secondHalf.get();
    return bad != kNoLine ? bad : badLater;
}

// What CheckRecordClasses checks, without a word to the operator.
bool RecordClassesRead(std::string_view line) {
    return !TrimBlanks(RecordCell(line, SongNumber)).empty() &&
           ReadsAsInteger(RecordCell(line, SongClass)) &&
           ReadsAsInteger(RecordCell(line, SingerClass));
}

}  // namespace

bool CatalogueFile::CheckRecordClasses(Prompts& prompts, std::size_t n,
                                       std::string_view line) const {
    // Only the song number and the two class fields are checked; the line is 125 bytes long.
    auto field = [line](Field f) { return RecordCell(line, f); };
    // A line without a song number cannot become a row, and the load would stop on it: stop
    // here, before anything is rewritten.
    if (TrimBlanks(field(SongNumber)).empty()) {
        prompts.ShowError(T(Txt::LineNumberPrefix) + std::to_string(n + 1) +
                          T(Txt::BlankSongNumber) + LoadCheckNote());
        return false;
    }
    const bool songClassOk = ReadsAsInteger(field(SongClass));
    if (!songClassOk || !ReadsAsInteger(field(SingerClass))) {
        prompts.ShowError(T(Txt::LineNumberPrefix) + std::to_string(n + 1) +
                          T(Txt::LineSongNumberMid) + ShownText(field(SongNumber)) +
                          T(songClassOk ? Txt::BadSingerClassField : Txt::BadSongClassField) +
                          LoadCheckNote());
        return false;
    }
    return true;
}

std::optional<CatalogueFile::CheckedText> CatalogueFile::TakeCheckedText() {
    std::optional<CheckedText> text = std::move(checkedText_);
    checkedText_.reset();
    return text;
}

bool CatalogueFile::CheckCatalogue(Prompts& prompts, bool lookOnly) {
    if (!FileExists(Path())) return false;
    auto data = ReadFile(Path());
    if (!data) {
        prompts.ShowError(T(Txt::CatalogueUnreadable) + PathText(Path()));
        return false;
    }
    checkedText_.reset();
    std::vector<LineSpan> spans = SplitLineSpans(*data);
    // Whole records end in CR LF each: any other line end (LF or CR alone, none at the end)
    // makes the size differ, and the in-place writes would land in the wrong lines.
    bool repairNeeded = data->size() != spans.size() * kRecordStride ||
                        std::any_of(spans.begin(), spans.end(),
                                    [](const LineSpan& s) { return s.size != kRecordLength; });
    const bool plain =
        !spans.empty() && ReadsAsInteger(std::string_view(*data).substr(
                              spans[0].offset, std::min<std::size_t>(spans[0].size, 5)));
    if (!repairNeeded) {
        // The usual case: whole records only, checked where they lie in the file's bytes. Each
        // line is unscrambled and checked on its own, so the second half of the file goes to a
        // second thread; the first bad line of the file is the one reported.
        std::string& text = *data;
        const std::size_t bad =
            FirstBadLineOfTwoHalves(spans.size(), [&](std::size_t from, std::size_t to) {
                for (std::size_t n = from; n < to; ++n) {
                    char* line = text.data() + spans[n].offset;
                    if (!plain) UnscrambleInPlace(n, line, spans[n].size);
                    if (!RecordClassesRead(std::string_view(line, spans[n].size))) return n;
                }
                return kNoLine;
            });
        if (bad != kNoLine) {
            const std::string_view line(text.data() + spans[bad].offset, spans[bad].size);
            return CheckRecordClasses(prompts, bad, line);
        }
        if (lookOnly && plain) {
            prompts.ShowError(T(Txt::CheckWouldScramble) + PathText(Path()));
            return false;
        }
        checkedText_ = CheckedText{std::move(*data), std::move(spans)};
        checkedWasPlain_ = plain;
        return true;
    }
    std::vector<std::string> lines;
    lines.reserve(spans.size());
    for (const LineSpan& s : spans)
        lines.emplace_back(std::string_view(*data).substr(s.offset, s.size));
    if (!plain)
        for (std::size_t n = 0; n < lines.size(); ++n)
            UnscrambleInPlace(n, lines[n].data(), lines[n].size());
    // Lines whose bytes the repair cuts: two records glued together, or garbage.
    std::vector<std::size_t> cutLines;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string& line = lines[n];
        if (line.size() > kRecordLength) cutLines.push_back(n + 1);
        if (line.size() != kRecordLength) {
            if (line.size() < kRecordLength - 2) line.resize(kRecordLength - 2, ' ');
            line += " ;";
            SongRecord r = SplitRecord(line);
            r[Strokes] = std::to_string(StrokeCount(r[SongName]));
            r[NameWords] = std::to_string(StoredWordCount(WordCount(r[SongName])));
            for (int f = NewMark; f <= ClassicMark; ++f)
                if (r[f] != "*") r[f].clear();
            line = ComposeRecord(r);
            repairNeeded = true;
        }
        if (!CheckRecordClasses(prompts, n, line)) return false;
    }
    if (lookOnly) {
        std::string which;
        for (std::size_t i = 0; i < cutLines.size() && i < 20; ++i)
            which += (i ? ", " : "") + std::to_string(cutLines[i]);
        if (cutLines.size() > 20) which += ", ...";
        prompts.ShowError(cutLines.empty() ? T(Txt::CheckWouldRepair) + PathText(Path())
                                           : T(Txt::CheckWouldCutPrefix) + which +
                                                 T(Txt::CheckWouldCutSuffix) + PathText(Path()));
        return false;
    }
    if (repairNeeded && !cutLines.empty()) {
        // The repair loses bytes: the file as it was is kept beside it first, and the operator
        // is told which lines changed and where the original is.
        const auto kept = OriginalCopyPath();
        if (!WriteFileAtomic(kept, *data)) {
            prompts.ShowError(CannotWriteMessage(kept));
            return false;
        }
        std::string which;
        for (std::size_t i = 0; i < cutLines.size() && i < 20; ++i)
            which += (i ? ", " : "") + std::to_string(cutLines[i]);
        if (cutLines.size() > 20) which += ", ...";
        prompts.ShowWarning(T(Txt::RepairCutLinesPrefix) + which + T(Txt::RepairCutLinesMid) +
                            PathText(kept));
    }
    data.reset();
    if (repairNeeded) {
        for (std::size_t n = 0; n < lines.size(); ++n)
            ScrambleInPlace(n, lines[n].data(), lines[n].size());
        NoteFileReplaced();
        if (!WriteFileAtomic(Path(), JoinLinesCrLf(lines))) {
            // Every later write goes to a computed offset: going on with a file that is not
            // in the repaired form would corrupt it.
            prompts.ShowError(T(Txt::CannotWriteFile) + PathText(Path()));
            return false;
        }
    }
    return true;
}

bool CatalogueFile::ReadUnrepaired(Prompts& prompts) {
    checkedText_.reset();
    auto data = ReadFile(Path());
    if (!data) {
        prompts.ShowError(T(Txt::CatalogueUnreadable) + PathText(Path()));
        return false;
    }
    const std::vector<LineSpan> spans = SplitLineSpans(*data);
    const bool plain =
        !spans.empty() && ReadsAsInteger(std::string_view(*data).substr(
                              spans[0].offset, std::min<std::size_t>(spans[0].size, 5)));
    // Every line ends in CR LF in the text, whatever its end in the file: where each lies is
    // known before any is copied, so the two halves are unscrambled side by side.
    std::vector<LineSpan> lines;
    lines.reserve(spans.size());
    std::size_t size = 0;
    for (const LineSpan& span : spans) {
        lines.push_back({size, span.size});
        size += span.size + 2;
    }
    std::string text(size, '\n');
    const std::size_t bad = FirstBadLineOfTwoHalves(spans.size(), [&](std::size_t from,
                                                                      std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            char* at = text.data() + lines[n].offset;
            std::memcpy(at, data->data() + spans[n].offset, spans[n].size);
            at[spans[n].size] = '\r';
            if (!plain) UnscrambleInPlace(n, at, spans[n].size);
            const std::string_view line(at, spans[n].size);
            if (!line.empty() &&
                TrimBlanks(line.substr(0, std::min(line.size(), kFieldWidth[SongNumber]))).empty())
                return n;
        }
        return kNoLine;
    });
    if (bad != kNoLine) {
        prompts.ShowError(T(Txt::LineNumberPrefix) + std::to_string(bad + 1) +
                          T(Txt::BlankSongNumber) + LoadCheckNote());
        return false;
    }
    checkedText_ = CheckedText{std::move(text), std::move(lines)};
    checkedWasPlain_ = plain;
    return true;
}

bool CatalogueFile::ScramblePlainCatalogue(Prompts& prompts) {
    // The check has just read the file: only a plain one needs reading again.
    if (checkedText_ && !checkedWasPlain_) return true;
    if (!FileExists(Path())) return true;
    auto data = ReadFile(Path());
    if (!data) {
        prompts.ShowError(T(Txt::CatalogueUnreadable) + PathText(Path()));
        return false;
    }
    // Only the first line tells whether the file is plain.
    const std::size_t firstEnd = data->find_first_of("\r\n");
    if (!LooksPlain({data->substr(0, firstEnd)}) || data->empty()) return true;
    std::vector<std::string> lines = SplitLines(*data);
    for (std::size_t n = 0; n < lines.size(); ++n)
        ScrambleInPlace(n, lines[n].data(), lines[n].size());
    const std::string text = JoinLinesCrLf(lines);
    NoteFileReplaced();
    if (!WriteFileAtomic(Path(), text) || !WriteFileAtomic(BackupPath(), text)) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(Path()));
        return false;
    }
    return true;
}

std::optional<std::vector<SongRecord>> CatalogueFile::ReadRecords() const {
    auto data = ReadFile(Path());
    if (!data) return std::nullopt;
    std::vector<std::string> lines = SplitLines(*data);
    data.reset();
    UnscrambleIfScrambled(lines);
    std::vector<SongRecord> records;
    records.reserve(lines.size());
    for (const auto& line : lines) records.push_back(SplitRecord(line));
    return records;
}

std::filesystem::path CatalogueFile::OriginalCopyPath() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    auto path = root_ / (std::string(kCatalogueName) + "." + stamp + ".orig");
    for (int n = 2; FileExists(path); ++n)
        path =
            root_ / (std::string(kCatalogueName) + "." + stamp + "-" + std::to_string(n) + ".orig");
    return path;
}

std::string CatalogueFile::LoadCheckNote() const {
    std::string note = "\n" + T(Txt::LoadCheckFile) + PathText(Path());
    if (FileExists(BakPath())) note += "\n" + T(Txt::LoadCheckBak) + PathText(BakPath());
    return note;
}

void CatalogueFile::NoteRowChanging(std::size_t row) {
    checkedText_.reset();
    if (!bakKnown_) return;
    changedRows_.push_back(row);
    // Whole-column writes note every row again and again: repeats are dropped now and then.
    if (changedRows_.size() > 2 * changedRowsKept_ + 4096) {
        std::sort(changedRows_.begin(), changedRows_.end());
        changedRows_.erase(std::unique(changedRows_.begin(), changedRows_.end()),
                           changedRows_.end());
        changedRowsKept_ = changedRows_.size();
    }
}

void CatalogueFile::NoteFileReplaced() {
    checkedText_.reset();
    bakKnown_ = false;
    changedRows_.clear();
    changedRowsKept_ = 0;
}

bool CatalogueFile::PatchBak() {
    if (!bakKnown_) return false;
    const auto size = FileSize(Path());
    if (!size || FileSize(BakPath()) != bakSize_) return false;
    std::sort(changedRows_.begin(), changedRows_.end());
    changedRows_.erase(std::unique(changedRows_.begin(), changedRows_.end()), changedRows_.end());
    // Neighbouring lines go as one range.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (std::size_t row : changedRows_) {
        const std::uint64_t offset = static_cast<std::uint64_t>(row) * kRecordStride;
        if (offset >= *size) break;
        if (!ranges.empty() && ranges.back().first + ranges.back().second == offset)
            ranges.back().second += kRecordStride;
        else
            ranges.emplace_back(offset, kRecordStride);
    }
    return PatchCopy(Path(), BakPath(), ranges, *size);
}

namespace {

constexpr std::string_view kBakStateHead = "songdisk bak 1";
// A note of more lines than this is not kept: a whole copy is as quick.
constexpr std::size_t kBakStateMostRows = 4096;

}  // namespace

std::filesystem::path CatalogueFile::BakStatePath() const {
    return root_ / ".songdisk-bak-state";
}

void CatalogueFile::SaveBakState() const {
    // A run that made no copy leaves the note of the one before: a write since (backups
    // suspended, the file replaced) has changed the catalogue, so that it no longer fits.
    if (flags_.writesSuspended || flags_.backupSuspended || !bakKnown_) return;
    const auto catalogue = FileIdentity(Path());
    const auto bak = FileIdentity(BakPath());
    std::vector<std::size_t> rows = changedRows_;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!catalogue || !bak || rows.size() > kBakStateMostRows) {
        // Nothing that the next run could trust.
        if (FileExists(BakStatePath())) (void)RemoveFile(BakStatePath());
        return;
    }
    std::string text(kBakStateHead);
    text += "\n" + *catalogue + "\n" + *bak + "\n" + std::to_string(bakSize_) + "\n";
    for (std::size_t row : rows) text += std::to_string(row) + " ";
    text += "\n";
    // Not made durable: a note lost or cut short in a crash no longer fits, and the next run
    // makes a whole copy. A stale note never fits, since each write changes the catalogue's
    // modification time.
    if (!WriteFileQuickly(BakStatePath(), text) && FileExists(BakStatePath()))
        (void)RemoveFile(BakStatePath());
}

void CatalogueFile::LoadBakState() {
    const auto text = ReadFile(BakStatePath());
    if (!text) return;
    const std::vector<std::string> lines = SplitLines(*text);
    if (lines.size() != 5 || lines[0] != kBakStateHead) return;
    if (lines[1] != FileIdentity(Path()).value_or("") ||
        lines[2] != FileIdentity(BakPath()).value_or(""))
        return;
    long long size = 0;
    if (!ParseInteger(lines[3], size) || size < 0) return;
    std::vector<std::size_t> rows;
    std::string_view list = lines[4];
    while (!list.empty()) {
        const auto space = list.find(' ');
        long long row = 0;
        if (space == 0 || !ParseInteger(list.substr(0, space), row) || row < 0) return;
        rows.push_back(static_cast<std::size_t>(row));
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    bakKnown_ = true;
    bakSize_ = static_cast<std::uint64_t>(size);
    changedRows_ = std::move(rows);
    changedRowsKept_ = changedRows_.size();
}

bool CatalogueFile::MakeBak() {
    if (flags_.backupSuspended) return true;
    if (!bakKnown_) LoadBakState();
    const bool ok = PatchBak() || CopyFileReplacing(Path(), BakPath());
    NoteFileReplaced();
    if (ok) {
        const auto size = FileSize(BakPath());
        bakKnown_ = size.has_value();
        bakSize_ = size.value_or(0);
    }
    SettlePause(clock_, milliseconds(100));
    return ok;
}

std::string CatalogueFile::BakFailedMessage() const {
    return CannotWriteMessage(BakPath());
}

bool CatalogueFile::WriteRecord(Prompts& prompts, std::size_t row, const SongRecord& record) {
    if (flags_.writesSuspended) return true;
    std::string line = ComposeRecord(record);
    if (!MakeBak()) {
        prompts.ShowError(BakFailedMessage());
        return false;
    }
    ScrambleInPlace(row, line.data(), line.size());
    NoteRowChanging(row);
    return WriteStringToFile(flags_, prompts, Path(), line, row);
}

bool CatalogueFile::AppendRecord(std::size_t row, const SongRecord& record) {
    if (flags_.writesSuspended) return true;
    std::string line = ComposeRecord(record);
    if (!MakeBak()) return false;
    ScrambleInPlace(row, line.data(), line.size());
    line += "\r\n";
    NoteRowChanging(row);
    return AppendToFile(Path(), line);
}

bool CatalogueFile::CutRecords(std::size_t count) {
    if (flags_.writesSuspended) return true;
    if (!MakeBak()) return false;
    NoteRowChanging(count);
    if (FileChangeFails()) return false;
    std::error_code ec;
    std::filesystem::resize_file(Path(), static_cast<std::uint64_t>(count) * kRecordStride, ec);
    return !ec;
}

}  // namespace songdisk
