// Opening a full catalogue (load check plus reading the records) against merely reading the
// file's bytes, on a catalogue of 79,920 songs: numbers 001-999 × 01-80.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "text/counts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// A character from the frequently used area of Big5 (A440-C67E).
std::string RandomCharacter(std::mt19937& rng) {
    // Lead bytes run from 0xA4 to 0xC6, and the 157 trail values map to 0x40-0x7E and 0xA1-0xFE.
    // The loop draws again whenever the lead is 0xC6 with a trail above 0x7E, which keeps each
    // character within A440-C67E.
    for (;;) {
        const unsigned lead = 0xA4 + rng() % (0xC6 - 0xA4 + 1);
        unsigned trail = rng() % (63 + 94);
        trail = trail < 63 ? 0x40 + trail : 0xA1 + (trail - 63);
        if (lead == 0xC6 && trail > 0x7E) continue;
        return {static_cast<char>(lead), static_cast<char>(trail)};
    }
}

std::string RandomName(std::mt19937& rng, int minChars, int maxChars) {
    // The count is uniform over minChars to maxChars inclusive, so maxChars must not be below
    // minChars.
    const int chars = minChars + static_cast<int>(rng() % (maxChars - minChars + 1));
    std::string name;
    for (int i = 0; i < chars; ++i) name += RandomCharacter(rng);
    return name;
}

SongRecord RandomRecord(std::mt19937& rng, const std::string& number) {
    static const char kPhoneticChars[] = "123456789abcdefghijklmnopqrstuvwxyz";
    SongRecord r{};
    r[SongNumber] = number;
    r[SongName] = RandomName(rng, 2, 9);
    // One phonetic code per character (two bytes), capped at ten. Subtracting one from sizeof
    // keeps the terminating null out of the draw.
    for (std::size_t i = 0; i < r[SongName].size() / 2 && i < 10; ++i)
        r[PingYing] += kPhoneticChars[rng() % (sizeof kPhoneticChars - 1)];
    r[NameWords] = std::to_string(StoredWordCount(WordCount(r[SongName])));
    r[SingerName] = RandomName(rng, 2, 3);
    // One singer in eight becomes a duet: two spaces, then a second two-character name.
    if (rng() % 8 == 0) {
        r[SingerName].append(2, ' ');
        r[SingerName].append(RandomName(rng, 2, 2));
    }
    r[SingerClass] = std::to_string(1 + rng() % 6);
    r[SongClass] = std::to_string(1 + rng() % 9);
    r[Strokes] = std::to_string(StrokeCount(r[SongName]));
    // Each mark from NewMark to ClassicMark, except SpecialDelMark, gets a star one time in ten.
    for (int f = NewMark; f <= ClassicMark; ++f)
        if (f != SpecialDelMark && rng() % 10 == 0) r[f].assign(1, '*');
    return r;
}

// The catalogue, made once in a temporary directory that goes with the program.
class Library {
public:
    Library() {
        std::string pattern = (fs::temp_directory_path() / "songdisk-bench-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the buffer must be writable. A failure ends the
        // program, since no benchmark can run without the catalogue.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        root_ = pattern;
        // A fixed seed gives the same catalogue on every run.
        std::mt19937 rng(20240601);
        std::string text;
        text.reserve(79920 * kRecordStride);
        std::size_t row = 0;
        char number[8];
        for (int dir = 1; dir <= 999; ++dir) {
            for (int file = 1; file <= 80; ++file, ++row) {
                // Numbers run 00101-00180, then 00201, and so on up to 99980.
                std::snprintf(number, sizeof number, "%03d%02d", dir, file);
                // The row index counts across all folders, reaching 999 × 80 = 79,920 rows.
                text += ScrambleLine(row, ComposeRecord(RandomRecord(rng, number)));
                text += "\r\n";
            }
        }
        songs_ = row;
        if (!WriteFileAtomic(root_ / kCatalogueName, text)) {
            std::fprintf(stderr, "cannot write the catalogue\n");
            std::abort();
        }
        // The byte count includes the CRLFs. BM_ReadCatalogueBytes checks each read against it,
        // and both benchmarks report it as bytes processed.
        bytes_ = text.size();
    }
    ~Library() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const fs::path& root() const { return root_; }
    std::size_t songs() const { return songs_; }
    std::size_t bytes() const { return bytes_; }

private:
    fs::path root_;
    std::size_t songs_ = 0;
    std::size_t bytes_ = 0;
};

const Library& TheLibrary() {
    // Built once on first use, shared by both benchmarks, and removed at program exit.
    static const Library library;
    return library;
}

void BM_CheckAndLoadCatalogue(benchmark::State& state) {
    const Library& lib = TheLibrary();
    ManualClock clock;
    ScriptedPrompts prompts;
    CatalogueFile catalogue(lib.root(), clock);
    for (auto _ : state) {
        // Each iteration times the load check and then a full read, and the read must return every
        // row written.
        if (!catalogue.CheckCatalogue(prompts)) {
            state.SkipWithError("the load check failed");
            break;
        }
        auto records = catalogue.ReadRecords();
        if (!records || records->size() != lib.songs()) {
            state.SkipWithError("the records were not read");
            break;
        }
        benchmark::DoNotOptimize(records->data());
    }
    // Reporting the file's size as bytes processed puts this throughput on the same footing as
    // BM_ReadCatalogueBytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lib.bytes()));
    state.counters["songs"] = static_cast<double>(lib.songs());
}
BENCHMARK(BM_CheckAndLoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_ReadCatalogueBytes(benchmark::State& state) {
    const Library& lib = TheLibrary();
    const fs::path path = lib.root() / kCatalogueName;
    for (auto _ : state) {
        auto data = ReadFile(path);
        if (!data || data->size() != lib.bytes()) {
            state.SkipWithError("the file was not read");
            break;
        }
        benchmark::DoNotOptimize(data->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lib.bytes()));
}
BENCHMARK(BM_ReadCatalogueBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songdisk
