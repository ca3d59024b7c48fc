// The cloud song book of a full disk (79,920 songs, cbook.txt of about 4 MB) over loopback, to
// an FTP server run by the benchmark (pyftpdlib, active mode): the upload and the
// synchronisation against the bare transfer of the same bytes. The difference is what the
// program adds to the transfer itself: ordering the catalogue and writing cbook.txt, or reading
// it back and storing the favourite marks in the catalogue, M53.txt and 3M3.txt.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "catalogue/record.h"
#include "online/cloud_book.h"
#include "online/cloud_transfer.h"
#include "online/curl_client.h"
#include "online/test_servers.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// A copy of the full disk, opened, with an FTP server and a session on it.
struct CloudBench {
    CloudBench()
        : dir(bench::FreshDir("cloud")), ftpRoot(bench::FreshDir("cloud-ftp")), ftp(ftpRoot, "ok") {
        fs::copy(bench::FullDisk().dir, dir, fs::copy_options::recursive);
        lib = std::make_unique<Library>(dir, Services{clock, prompts});
        if (!OpenLibrary(*lib) || ftp.port() == 0) std::abort();
        online.config.ftp = ftp.address();
        online.config.ftpUser = test::kFtpUser;
        online.config.ftpPassword = test::kFtpPassword;
        online.config.installationId = "BENCH";
        online.serverReachable = true;
    }
    ~CloudBench() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(ftpRoot, ec);
    }

    fs::path dir, ftpRoot;
    test::FtpTestServer ftp;
    SystemClock clock;
    bench::QuietPrompts prompts;
    std::unique_ptr<Library> lib;
    std::unique_ptr<NetClient> client = MakeCurlClient();
    OnlineSession online{*client};
};

CloudBench& Bench() {
    static CloudBench* b = new CloudBench;  // the server ends with the process
    return *b;
}

// The catalogue's book with the favourite mark of every tenth song turned over from the one it
// has, or as it is: two books that change about 8,000 marks each way.
std::string Book(const Library& lib, bool turned) {
    std::string book = CloudBookOf(lib);
    if (!turned) return book;
    std::size_t line = 0;
    for (std::size_t end = book.find("\r\n"); end != std::string::npos;
         end = book.find("\r\n", end + 2), ++line) {
        if (line % 10 == 0) book[end - 1] = book[end - 1] == '*' ? '0' : '*';
    }
    return book;
}

void BM_CloudUploadFullDisk(benchmark::State& state) {
    CloudBench& b = Bench();
    for (auto _ : state)
        if (!UploadCloudBook(*b.lib, b.online)) state.SkipWithError("upload failed");
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) *
        static_cast<std::int64_t>(FileSize(b.ftpRoot / "BENCH.txt").value_or(0)));
}

void BM_CloudBookOfFullDisk(benchmark::State& state) {
    CloudBench& b = Bench();
    for (auto _ : state) benchmark::DoNotOptimize(CloudBookOf(*b.lib));
}

// The transfer alone: connect, STOR of the same bytes, disconnect.
void BM_FtpStoreOnly(benchmark::State& state) {
    CloudBench& b = Bench();
    const fs::path local = b.dir / "plain.txt";
    bench::Must(WriteFileAtomic(local, CloudBookOf(*b.lib)));
    const FtpEndpoint endpoint = *CloudEndpoint(b.online.config);
    for (auto _ : state) {
        auto session = b.client->Ftp(endpoint);
        if (!session->Connect() || !session->Upload(local, "plain.txt", {}))
            state.SkipWithError("store failed");
        session->Disconnect();
    }
}

void BM_CloudSyncFullDisk(benchmark::State& state) {
    CloudBench& b = Bench();
    const std::string books[2] = {Book(*b.lib, true), Book(*b.lib, false)};
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Must(WriteFileAtomic(b.ftpRoot / "BENCH.txt", books[i++ % 2]));
        state.ResumeTiming();
        if (!SyncCloudFavourites(*b.lib, b.online)) state.SkipWithError("sync failed");
    }
}

// The transfer alone: connect, RETR of the same bytes, disconnect.
void BM_FtpRetrieveOnly(benchmark::State& state) {
    CloudBench& b = Bench();
    bench::Must(WriteFileAtomic(b.ftpRoot / "plain.txt", Book(*b.lib, true)));
    const FtpEndpoint endpoint = *CloudEndpoint(b.online.config);
    const fs::path local = b.dir / "plain-copy.txt";
    for (auto _ : state) {
        auto session = b.client->Ftp(endpoint);
        if (!session->Connect() || !session->Download("plain.txt", local, {}))
            state.SkipWithError("retrieve failed");
        session->Disconnect();
    }
}

BENCHMARK(BM_CloudBookOfFullDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudUploadFullDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtpStoreOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudSyncFullDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtpRetrieveOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songdisk
