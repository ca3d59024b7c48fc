// One writer at a time: songdisk-cli processes on one library, a program holding its lock, a
// killed holder, and the commands that only look running beside a writer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli_support.h"
#include "platform/clock.h"
#include "platform/library_lock.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Result = test::CliResult;
using namespace std::chrono_literals;

const char* const kBusy =
    "error: 另一個程式(歌曲管理程式或 songdisk-cli)正在寫入此歌庫, 未作任何變更: ";

class LockCliTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Run({"init"}).exit, 0); }

    Result Run(std::vector<std::string> args, const fs::path& ioDir = {}) {
        return test::RunCliOn(lib, args, ioDir.empty() ? io.path() : ioDir);
    }
    // A folder of songs under file-name format 5 (language/sex/singer/name), each media file
    // holding its own song's name, so that a file found under a number tells whose it is.
    fs::path Batch(const std::string& singer, int count) {
        const fs::path dir = media.path() / singer;
        for (int i = 0; i < count; ++i) {
            const std::string name = singer + "歌" + std::to_string(i);
            const fs::path p = dir / "國語" / "男" / singer / (name + ".mpg");
            fs::create_directories(p.parent_path());
            test::WriteBytes(p, name);
        }
        return dir;
    }

    test::TempDir io;
    test::TempDir dir;
    test::TempDir media;
    fs::path lib = dir.path() / "lib";
};

TEST_F(LockCliTest, AWriterFindingTheLockHeldExits5AndChangesNothingWhileLooksRunBeside) {
    ASSERT_EQ(Run({"--yes", "--format", "5", "add-batch", Batch("甲", 2).string()}).exit, 0);
    const auto before = test::DirContents(lib);

    SystemClock clock;
    LibraryLock holder;  // this test process stands for the desktop program
    ASSERT_EQ(holder.Acquire(lib, clock), LibraryLock::Result::Held);
    for (const std::vector<std::string>& write :
         {std::vector<std::string>{"set", "101", "歌名", "新名"},
          {"toggle", "101", "最愛"},
          {"--yes", "delete", "101"},
          {"open"},
          {"--yes", "--format", "5", "add-batch", Batch("乙", 1).string()},
          {"page", "basic", "set", "PingYing=1"}}) {
        const Result r = Run(write);
        EXPECT_EQ(r.exit, 5) << write[0] << r;
        EXPECT_EQ(r.err, kBusy + lib.string() + "\n") << write[0];
    }
    // The commands that only look run beside the writer and write nothing, not even the lists.
    fs::remove_all(lib / "000");
    const auto listed = Run({"list"});
    EXPECT_EQ(listed.exit, 0) << listed;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2);
    EXPECT_EQ(Run({"singers"}).exit, 0);
    EXPECT_EQ(Run({"doctor"}).exit, 1);  // it finds the missing lists, and leaves them missing
    EXPECT_FALSE(fs::exists(lib / "000"));
    fs::create_directories(lib / "000");
    EXPECT_EQ(test::DirContents(lib), before);

    // --wait: the writer goes ahead once the holder lets go.
    std::thread release([&] {
        std::this_thread::sleep_for(500ms);
        holder.Release();
    });
    const Result waited = Run({"--wait", "20", "toggle", "101", "最愛"});
    release.join();
    EXPECT_EQ(waited.exit, 0) << waited;
}

TEST_F(LockCliTest, TwoBatchesStartedTogetherBothLandWithUniqueNumbersAndTheirOwnMedia) {
    const fs::path a = Batch("甲", 12);
    const fs::path b = Batch("乙", 12);
    test::TempDir ioA, ioB;
    auto first = std::async(std::launch::async, [&] {
        return Run({"--yes", "--format", "5", "--wait", "120", "add-batch", a.string()},
                   ioA.path());
    });
    auto second = std::async(std::launch::async, [&] {
        return Run({"--yes", "--format", "5", "--wait", "120", "add-batch", b.string()},
                   ioB.path());
    });
    const Result ra = first.get();
    const Result rb = second.get();
    EXPECT_EQ(ra.exit, 0) << ra;
    EXPECT_EQ(rb.exit, 0) << rb;

    EXPECT_EQ(Run({"check"}).exit, 0);
    const Result listed = Run({"list"});
    ASSERT_EQ(listed.exit, 0);
    std::set<std::string> numbers;
    std::size_t songs = 0;
    for (std::size_t start = 0; start < listed.out.size();) {
        const std::size_t end = listed.out.find('\n', start);
        const std::string line = listed.out.substr(start, end - start);
        start = end + 1;
        const std::string number = line.substr(0, line.find('\t'));
        const std::size_t nameAt = line.find('\t') + 1;
        const std::string name = line.substr(nameAt, line.find('\t', nameAt) - nameAt);
        ++songs;
        EXPECT_TRUE(numbers.insert(number).second) << number;
        // The song's media file holds that song.
        const fs::path folder = lib / number.substr(0, 3);
        std::string found;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(number, 0) == 0)
                found = test::ReadBytes(e.path());
        EXPECT_EQ(found, name) << number;
    }
    EXPECT_EQ(songs, 24u);
}

TEST_F(LockCliTest, AKilledHolderLeavesNoLockBehind) {
    const fs::path root = lib;
    // The child says over a pipe when it holds the lock, so the parent never races it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SystemClock clock;
        LibraryLock lock;
        if (lock.Acquire(root, clock, 30s) != LibraryLock::Result::Held) _exit(2);
        const char held = 'h';
        if (write(ready[1], &held, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    char got = 0;
    const ssize_t n = read(ready[0], &got, 1);
    close(ready[0]);
    if (n != 1) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the child could not take the lock";
    }
    EXPECT_EQ(Run({"toggle", "101", "最愛"}).exit, 5);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const Result r = Run({"--yes", "--format", "5", "add-batch", Batch("丙", 1).string()});
    EXPECT_EQ(r.exit, 0) << r;
}

}  // namespace
}  // namespace songdisk
