// A demo song played through mpv with no video and the audio written to a WAVE file, at the
// right-only balance: the left channel is silent, the right one is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/gui/preview_player.h"
#include "test_support.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;

struct Channels {
    std::uint64_t frames = 0;
    int leftPeak = 0, rightPeak = 0;
};

// The 16-bit stereo samples after the "data" tag of a WAVE file.
Channels ReadStereo(const std::string& wav) {
    Channels c;
    const std::size_t data = wav.find("data");
    if (data == std::string::npos) return c;
    for (std::size_t at = data + 8; at + 4 <= wav.size(); at += 4) {
        std::int16_t left, right;
        std::memcpy(&left, wav.data() + at, 2);
        std::memcpy(&right, wav.data() + at + 2, 2);
        c.leftPeak = std::max(c.leftPeak, std::abs(static_cast<int>(left)));
        c.rightPeak = std::max(c.rightPeak, std::abs(static_cast<int>(right)));
        ++c.frames;
    }
    return c;
}

TEST(PreviewAudio, RightOnlyBalanceLeavesTheLeftChannelSilent) {
    test::TempDir dir;
    const fs::path wav = dir.path() / "out.wav";
    {
        PreviewPlayer::Options options;
        options.audioOutput = "pcm";
        options.audioFile = wav.string();
        PreviewPlayer player(options);
        ASSERT_TRUE(player.ok());
        player.PlayFile(fs::path(SONGDISK_DATA_DIR) /
                        "demo/files/月亮代表我的心_鄧麗君_女_國語.mpg");
        player.SetBalance(100);  // the 右 button
        ASSERT_TRUE(player.WaitForEnd(60));
    }  // the player ends and the file is complete
    const std::string bytes = test::ReadBytes(wav);
    ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    std::uint16_t channels = 0, bits = 0;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&bits, bytes.data() + 34, 2);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(bits, 16);
    const Channels c = ReadStereo(bytes);
    EXPECT_GT(c.frames, 44100u);  // the demo song's 2.8 seconds
    EXPECT_EQ(c.leftPeak, 0);
    EXPECT_GT(c.rightPeak, 1000);
}

TEST(PreviewAudio, BalanceFilters) {
    EXPECT_EQ(BalanceFilter(0), "");
    EXPECT_EQ(BalanceFilter(100),
              "lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=0.00*c0|c1=1.00*c1]");
    EXPECT_EQ(BalanceFilter(-100),
              "lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=1.00*c0|c1=0.00*c1]");
    EXPECT_EQ(BalanceFilter(-25),
              "lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=1.00*c0|c1=0.75*c1]");
}

}  // namespace
}  // namespace songdisk::gui
