/*
 * Turns the bytes of singer.bin into parallel singer lists and a phonetic table, and turns
 * rejected lines into messages for the operator. LoadSingerDatabase resets both outputs, reads the
 * file and hands its bytes to ParseSingerFile. ParseSingerFile walks the lines in order: singer
 * lines until the first separator line, phonetic lines after it, with blank lines ignored in both
 * parts. Rejected lines are kept as 1-based line numbers, which SingerLoadMessages lists through
 * LineNumbersText. SingerSeparatorOffset finds the separator's byte offset on its own, splitting
 * lines at CR LF, CR or LF.
 */
#include "intake/singer_database.h"

#include <array>

#include "platform/files.h"
#include "text/big5.h"
#include "text/lines.h"
#include "text/phonetic_table.h"
#include "text/texts.h"

namespace songdisk {
namespace {

static_assert(static_cast<int>(Txt::SingerClass6) - static_cast<int>(Txt::SingerClass1) == 5);

// SingerClass code of each file digit '0'..'5'.
constexpr std::array<int, 6> kClassOfFileDigit = {2, 1, 3, 4, 6, 5};
// At most this many line numbers are listed in one message.
constexpr std::size_t kListedLinesMax = 20;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Three decimal digits as a byte value; -1 when over 255.
int ByteOfDigits(std::string_view three) {
    // The caller passes three digits, so the value runs 0-999: "255" gives 255 and "256" gives -1.
    const int v = (three[0] - '0') * 100 + (three[1] - '0') * 10 + (three[2] - '0');
    return v <= 255 ? v : -1;
}

bool AddPhoneticLine(std::string_view line, PhoneticTable& phonetics) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    // After trailing spaces are trimmed, a phonetic line is exactly nine digits: key, trail byte
    // and lead byte, each 000-255. For example, "065164167" gives key 65, trail 164 and lead 167.
    if (line.size() != 9) return false;
    for (char c : line) {
        if (!IsDigit(c)) return false;
    }
    const int key = ByteOfDigits(line.substr(0, 3));
    const int trail = ByteOfDigits(line.substr(3, 3));
    const int lead = ByteOfDigits(line.substr(6, 3));
    if (key < 0 || trail < 0 || lead < 0) return false;
    // The line stores trail before lead, but Add takes lead first.
    phonetics.Add(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail),
                  static_cast<char>(static_cast<unsigned char>(key)));
    return true;
}

bool AddSingerLine(std::string_view line, SingerDatabase& database) {
    if (line.size() < kSingerLineMinLength) return false;
    // The length check above guarantees that indices 30 and 32 (bytes 31 and 33) exist.
    const char language = line[30];
    const char fileClass = line[32];
    if (!IsDigit(language) || !IsDigit(fileClass)) return false;
    database.names.push_back(TrimRightBlanks(line.substr(0, kSingerNameWidth)));
    database.languages.emplace_back(1, language);
    const int code = SingerClassOfFileDigit(fileClass);
    // A digit from '0' to '5' is stored as its translated code, so '0' becomes "2". Any other
    // digit is kept as written, so '7' stays "7".
    database.classes.emplace_back(1, code != 0 ? static_cast<char>('0' + code) : fileClass);
    return true;
}

}  // namespace

std::string LineNumbersText(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size() && i < kListedLinesMax; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(numbers[i]);
    }
    // With 25 numbers, the first 20 are listed and then the total of 25 follows.
    if (numbers.size() > kListedLinesMax) {
        text +=
            T(Txt::SkippedLinesMore) + std::to_string(numbers.size()) + T(Txt::SkippedLinesMoreEnd);
    }
    return text;
}

void ParseSingerFile(std::string_view data, SingerDatabase& database, PhoneticTable& phonetics) {
    // Resetting first means a parse never mixes with what an earlier load left behind.
    database = SingerDatabase{};
    phonetics.Clear();
    const std::vector<std::string> lines = SplitLines(data);
    bool inPhonetics = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i + 1);
        // Only the first separator switches the mode. A later separator line is not nine digits,
        // so it is recorded as a skipped phonetic line.
        if (!inPhonetics && line == kSingerFileSeparator) {
            inPhonetics = true;
        } else if (IsBlankLine(line)) {
            // Nothing to take and nothing lost.
        } else if (inPhonetics) {
            if (!AddPhoneticLine(line, phonetics)) database.skippedPhoneticLines.push_back(number);
        } else {
            if (!AddSingerLine(line, database)) database.skippedLines.push_back(number);
        }
    }
}

void LoadSingerDatabase(const std::filesystem::path& root, SingerDatabase& database,
                        PhoneticTable& phonetics) {
    database = SingerDatabase{};
    phonetics.Clear();
    const auto path = root / kSingerFileName;
    // A missing file leaves unreadable false and both outputs empty, so SingerLoadMessages gives
    // no messages.
    if (!FileExists(path)) return;
    const std::optional<std::string> data = ReadFile(path);
    if (!data) {
        database.unreadable = true;
        return;
    }
    ParseSingerFile(*data, database, phonetics);
}

std::vector<std::string> SingerLoadMessages(const SingerDatabase& database,
                                            const std::filesystem::path& root) {
    std::vector<std::string> messages;
    if (database.unreadable) {
        messages.push_back(T(Txt::CannotReadFile) + PathText(root / kSingerFileName));
    }
    if (!database.skippedLines.empty()) {
        messages.push_back(T(Txt::SkippedSingerLines) + LineNumbersText(database.skippedLines));
    }
    if (!database.skippedPhoneticLines.empty()) {
        messages.push_back(T(Txt::SkippedPhoneticLines) +
                           LineNumbersText(database.skippedPhoneticLines));
    }
    return messages;
}

std::size_t SingerSeparatorOffset(std::string_view data) {
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = data.size();
        if (data.substr(start, end - start) == kSingerFileSeparator) return start;
        if (end == data.size()) break;
        // CR LF counts as one line end. In "a\r\nb", start moves from 1 to 3, so no empty line is
        // seen at 2.
        start =
            end + ((data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ? 2 : 1);
    }
    return std::string_view::npos;
}

int SingerClassOfFileDigit(char digit) {
    // Returning 0 here makes AddSingerLine keep the file's own digit.
    if (digit < '0' || digit > '5') return 0;
    return kClassOfFileDigit[static_cast<std::size_t>(digit - '0')];
}

}  // namespace songdisk
