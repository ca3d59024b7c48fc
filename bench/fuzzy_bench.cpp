// The similar-name search over a catalogue of 79,920 songs, one search a run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "catalogue/song_table.h"
#include "platform/prompts.h"
#include "text/fuzzy.h"

namespace songdisk {
namespace {

class QuietPrompts final : public Prompts {
public:
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    void ShowInfo(const std::string& text) override { shown += text.size(); }
    bool AskYesNo(const std::string&) override { return false; }
    std::size_t shown = 0;
};

// Names like a real catalogue's: mostly 2 to 9 common Chinese characters, every fifth an
// English title of a few words.
SongTable MakeCatalogue(std::size_t count) {
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    SongTable songs;
    for (std::size_t i = 0; i < count; ++i) {
        SongRow row;
        row[SongNumber] = std::to_string(10000 + i);
        std::string name;
        if (i % 5 == 4) {
            const std::uint32_t words = 1 + next(4);
            for (std::uint32_t w = 0; w < words; ++w) {
                if (w) name += ' ';
                name += static_cast<char>('A' + next(26));
                for (std::uint32_t k = 1 + next(7); k > 0; --k)
                    name += static_cast<char>('a' + next(26));
            }
        } else {
            for (std::uint32_t k = 2 + next(8); k > 0; --k) {
                const std::uint32_t trail = next(157);
                name += static_cast<char>(0xA4 + next(0xC6 - 0xA4));
                name += static_cast<char>(trail < 63 ? 0x40 + trail : 0xA1 + trail - 63);
            }
        }
        row[SongName] = name;
        row[SingerName] = "singer";
        songs.Append(std::move(row));
    }
    return songs;
}

void BM_FuzzyFindSongs(benchmark::State& state) {
    const SongTable songs = MakeCatalogue(79920);
    const std::string name = songs.Cell(40000, SongName);
    QuietPrompts prompts;
    for (auto _ : state) benchmark::DoNotOptimize(FuzzyFindSongs(songs, name, prompts));
}
BENCHMARK(BM_FuzzyFindSongs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songdisk
