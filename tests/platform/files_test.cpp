#include "platform/files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Files, ReadWholeFileHonoursTheCap) {
    TempFolder dir;
    dir.Write("a.bin", "0123456789");
    EXPECT_EQ(platform::ReadWholeFile(dir.Path() / "a.bin"), Bytes("0123456789"));
    EXPECT_EQ(platform::ReadWholeFile(dir.Path() / "a.bin", 10), Bytes("0123456789"));
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path() / "a.bin", 9));
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path() / "missing.bin"));
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path()));  // a folder is not a file
}

TEST(Files, AtomicWriteReplacesTheFile) {
    TempFolder dir;
    dir.Write("save.dat", "old");
    ASSERT_TRUE(platform::WriteFileAtomic(dir.Path() / "save.dat", Bytes("new bytes")));
    EXPECT_EQ(dir.Read("save.dat"), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "save.dat.tmp"));
}

TEST(Files, FailedAtomicWriteKeepsTheOldBytesAndNoTemporary) {
    for (auto fault : {platform::WriteFault::Open, platform::WriteFault::Write, platform::WriteFault::Sync,
                       platform::WriteFault::Rename}) {
        TempFolder dir;
        dir.Write("save.dat", "old");
        platform::InjectWriteFaultForTest(fault);
        bool ok = platform::WriteFileAtomic(dir.Path() / "save.dat", Bytes("new"));
        platform::InjectWriteFaultForTest(platform::WriteFault::None);
        EXPECT_FALSE(ok) << static_cast<int>(fault);
        EXPECT_EQ(dir.Read("save.dat"), "old") << static_cast<int>(fault);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "save.dat.tmp")) << static_cast<int>(fault);
    }
}

TEST(Files, AtomicWriteIntoMissingFolderFails) {
    TempFolder dir;
    EXPECT_FALSE(platform::WriteFileAtomic(dir.Path() / "nope" / "x.dat", Bytes("x")));
}

TEST(Files, AppendNeedsAnExistingFile) {
    TempFolder dir;
    auto log = dir.Path() / "log.txt";
    EXPECT_FALSE(platform::AppendToFile(log, Bytes("a\n")));
    ASSERT_TRUE(platform::TruncateFile(log));
    ASSERT_TRUE(platform::AppendToFile(log, Bytes("a\n")));
    ASSERT_TRUE(platform::AppendToFile(log, Bytes("b\n")));
    EXPECT_EQ(dir.Read("log.txt"), "a\nb\n");
    ASSERT_TRUE(platform::TruncateFile(log));
    EXPECT_EQ(dir.Read("log.txt"), "");
}

}  // namespace
