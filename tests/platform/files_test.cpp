#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

#include "test_files.h"

namespace songdisk {
namespace {

// Whole files come back byte for byte at every size around the read's buffers, and a file
// whose size the system does not know in advance is read to its end.
TEST(ReadFileTest, ReadsWholeFilesOfEverySizeAndThoseOfUnknownSize) {
    test::TempDir dir;
    for (const std::size_t size : {0, 1, 4095, 4096, 4097, 65536, 1 << 20}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        const auto path = dir.path() / ("f" + std::to_string(size));
        test::WriteBytes(path, bytes);
        EXPECT_EQ(ReadFile(path), bytes) << size;
    }
    const auto status = ReadFile("/proc/self/status");  // reported as 0 bytes long
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_FALSE(ReadFile(dir.path() / "missing").has_value());
    EXPECT_FALSE(ReadFile(dir.path()).has_value());  // a directory
}

}  // namespace
}  // namespace songdisk
