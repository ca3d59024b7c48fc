// Writes the benchmarks' full library (79,920 songs by about 8,000 singers, an empty media file
// each) into a directory,
// for measuring songdisk-cli on it: make_full_library DIR
#include <cstdio>

#include "bench_support.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_full_library DIR\n", stderr);
        return 2;
    }
    using namespace songdisk::bench;
    const auto records = MakeRecords(kFullSongs, kFullSingers);
    WriteLibrary(argv[1], records);
    WriteMediaFiles(argv[1], records);
    return 0;
}
