/*
 * Builds the benchmarks' synthetic libraries. MakeRecords draws every record from one fixed-seed
 * Rng, and WriteLibrary scrambles those records into song.qj2 beside a copy of the shipped
 * singer.bin. WriteMediaFiles adds an empty .mpg for each record. GeneratedDisk ties a FreshDir to
 * its records, so that FullDisk builds the full disk once and removes it at exit.
 */
#include "bench_support.h"

#include <unistd.h>

#include <cstdio>

#include "catalogue/scramble.h"
#include "catalogue/song_numbers.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "store/song_operations.h"
#include "text/counts.h"

namespace songdisk::bench {
namespace {

// Each character is two bytes: a lead from 0xA4 to 0xC5, then one of 157 trail values, the first
// 63 mapped to 0x40-0x7E and the rest to 0xA1-0xFE. A draw of 70, for example, gives 0xA1 + 7 =
// 0xA8.
std::string ChineseText(Rng& rng, std::uint32_t chars) {
    std::string s;
    for (std::uint32_t k = 0; k < chars; ++k) {
        const std::uint32_t trail = rng(157);
        s += static_cast<char>(0xA4 + rng(0xC6 - 0xA4));
        s += static_cast<char>(trail < 63 ? 0x40 + trail : 0xA1 + trail - 63);
    }
    return s;
}

std::string EnglishText(Rng& rng, std::uint32_t words) {
    std::string s;
    for (std::uint32_t w = 0; w < words; ++w) {
        if (w) s += ' ';
        s += static_cast<char>('A' + rng(26));
        // Each word is a capital followed by 1 to 7 lower-case letters.
        for (std::uint32_t k = 1 + rng(7); k > 0; --k) s += static_cast<char>('a' + rng(26));
    }
    return s;
}

}  // namespace

std::vector<SongRecord> MakeRecords(std::size_t count, std::size_t singers) {
    // The fixed seed makes every call return the same records. All values come from this one
    // generator in a fixed order, so adding or moving a draw changes every record after it.
    Rng rng(20261212);
    std::vector<std::string> singerNames;
    std::vector<std::string> priorities;
    for (std::size_t i = 0; i < singers; ++i) {
        // Every tenth singer gets an English name of one or two words and the rest two to four
        // characters; one in twenty gets a priority digit from 1 to 9.
        singerNames.push_back(i % 10 == 9 ? EnglishText(rng, 1 + rng(2))
                                          : ChineseText(rng, 2 + rng(3)));
        priorities.push_back(rng(20) == 0 ? std::string(1, static_cast<char>('1' + rng(9)))
                                          : std::string());
    }
    // Every sixth singer is a duet (SingerClass 6 below): two names joined by a full-width
    // space or by "&", as duets are written.
    for (std::size_t i = 5; i < singers; i += 6)
        singerNames[i] =
            ChineseText(rng, 2) + (i % 12 == 5 ? "\xA1\x40" : "&") + ChineseText(rng, 2);
    std::vector<SongRecord> records;
    records.reserve(count);
    std::string number;
    for (std::size_t i = 0; i < count; ++i) {
        number = NextSongNumber(number);
        SongRecord r{};
        r[SongNumber] = number;
        r[SongName] = i % 5 == 4 ? EnglishText(rng, 1 + rng(4)) : ChineseText(rng, 2 + rng(8));
        r[PingYing] = "ABCDEFGHIJ";
        // The phonetic code is the first 2 to 9 letters of "ABCDEFGHIJ".
        r[PingYing].resize(2 + rng(8));
        r[NameWords] = std::to_string(StoredWordCount(WordCount(r[SongName])));
        // A few singers sing most songs, as on a real disk; every singer sings at least one.
        const std::size_t s =
            i < singers ? i
                        : (rng(3) == 0 ? rng(static_cast<std::uint32_t>(singers))
                                       : rng(static_cast<std::uint32_t>(singers / 10 + 1)));
        // With 8,000 singers, the first 8,000 records take one singer each. After that, two draws
        // in three fall among the first 801 singers. With fewer records than singers, the later
        // singers sing nothing.
        r[SingerName] = singerNames[s];
        r[SingerPriority] = priorities[s];
        // 1 + s % 6 gives class 6 exactly to singers 5, 11, 17 and so on, the ones made duets
        // above.
        r[SingerClass] = std::to_string(1 + s % 6);
        r[SongClass] = std::to_string(rng(10) < 7 ? 1 + rng(4) : 1 + rng(9));
        r[Strokes] = std::to_string(StrokeCount(r[SongName]));
        r[NewMark] = rng(10) == 0 ? "*" : "";
        r[PopularMark] = rng(8) == 0 ? "*" : "";
        r[FavouriteMark] = rng(12) == 0 ? "*" : "";
        r[SelectMark] = rng(50) == 0 ? "*" : "";
        records.push_back(std::move(r));
    }
    return records;
}

void WriteLibrary(const std::filesystem::path& dir, const std::vector<SongRecord>& records) {
    std::filesystem::create_directories(dir / "000");
    std::string data;
    data.reserve(records.size() * kRecordStride);
    for (std::size_t n = 0; n < records.size(); ++n) {
        // ScrambleLine takes the row number, so records must be written in their catalogue order.
        data += ScrambleLine(n, ComposeRecord(records[n]));
        data += "\r\n";
    }
    bench::Must(WriteFileAtomic(dir / "song.qj2", data));
    bench::Must(CopyFileReplacing(ShippedDataDir() / "singer.bin", dir / "singer.bin"));
}

void WriteMediaFiles(const std::filesystem::path& dir, const std::vector<SongRecord>& records) {
    for (const SongRecord& r : records) {
        const auto folder = dir / r[SongNumber].substr(0, 3);
        // A folder is created only at the number ending in 01. Records must therefore come in
        // number order with each folder's 01 first, as MakeRecords gives them. Opening with "wb"
        // and closing leaves the file empty.
        if (r[SongNumber].ends_with("01")) std::filesystem::create_directories(folder);
        if (std::FILE* f = std::fopen((folder / (r[SongNumber] + ".mpg")).c_str(), "wb"))
            std::fclose(f);
    }
}

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("songdisk-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

GeneratedDisk::GeneratedDisk(const std::string& name, std::size_t songs, std::size_t singers)
    : dir(FreshDir(name)), records(MakeRecords(songs, singers)) {
    WriteLibrary(dir, records);
}

GeneratedDisk::~GeneratedDisk() {
    std::filesystem::remove_all(dir);
}

const GeneratedDisk& FullDisk() {
    // Built on the first call, then shared, and removed at program exit.
    static const GeneratedDisk disk("full", kFullSongs, kFullSingers);
    return disk;
}

}  // namespace songdisk::bench
