// Parsing media file names under format 0 with 5,000 known singers, one file a run. The picker
// is rebuilt from the singer database as start-up does, so every parse looks for 10,000 names.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "intake/singer_database.h"
#include "intake/singer_picker.h"

namespace songdisk {
namespace {

constexpr std::size_t kSingers = 5000;
constexpr std::size_t kFiles = 1000;

struct Setup {
    SingerDatabase database;
    SingerPicker picker;
    std::vector<std::string> paths;  // Windows form, Big5
};

// Singers of 2-4 Chinese characters (every tenth an English name) and file names in the usual
// layouts: numbered "singer_song", "song-singer", two singers joined by "&", bracketed
// additions, unknown singers and English titles.
Setup MakeSetup() {
    Setup s;
    const std::vector<SongRecord> records = bench::MakeRecords(kSingers + kFiles, kSingers);
    for (std::size_t i = 0; i < kSingers; ++i) {
        s.database.names.push_back(records[i][SingerName]);
        s.database.languages.push_back(records[i][SongClass]);
        s.database.classes.push_back(records[i][SingerClass]);
    }
    RebuildSingerPicker(s.picker, s.database);

    bench::Rng rng(4242);
    for (std::size_t i = 0; i < kFiles; ++i) {
        const std::string& song = records[kSingers + i][SongName];
        const std::string& singer = s.database.names[rng(kSingers)];
        const std::string& partner = s.database.names[rng(kSingers)];
        std::string name;
        switch (i % 6) {
            case 0:
                name = std::to_string(100 + i) + "_" + singer + "_" + song;
                break;
            case 1:
                name = song + "-" + singer;
                break;
            case 2:
                name = singer + "&" + partner + "_" + song + "(Live)";
                break;
            case 3:
                name = song + "_" + records[kSingers + (i + 7) % kFiles][SongName];
                break;
            case 4:
                name = "[KTV]" + singer + "_" + song + "_vR_";
                break;
            default:
                name = song;
                break;
        }
        s.paths.push_back("D:\\KTV\\" + std::to_string(i % 50) + "\\" + name + ".mpg");
    }
    return s;
}

void BM_ParseMediaFileNameFormat0(benchmark::State& state) {
    const Setup s = MakeSetup();
    Settings settings;
    settings.songNameFormat = kFormatOriginal1;
    bench::QuietPrompts prompts;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ParseMediaFileName(s.paths[i], settings, s.picker, s.database, prompts));
        i = (i + 1) % s.paths.size();
    }
}
BENCHMARK(BM_ParseMediaFileNameFormat0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace songdisk
