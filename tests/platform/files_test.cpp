/*
 * Runs the platform's file reading and writing on real files in temporary folders, checking the
 * bytes left behind and, for atomic writes, that no other file stays in the folder. The link tests
 * use two folders, one for the user's file and one for the game's, and check that the user's bytes
 * survive. The injected write fault and the diagnostic sink outlast the calls that set them, so
 * each is set back once its part of a test is done. The last test lets two writing threads and a
 * reader meet at a barrier, so that their work overlaps.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>

#include "platform/diagnostics.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The names in a folder, sorted: a write must leave nothing of its own behind.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    // A directory iterator gives its entries in no set order, so they are sorted to make the list
    // comparable.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

using Names_ = std::vector<std::string>;

// The diagnostic lines reported while it lives.
class CapturedDiagnostics {
public:
    // The sink holds a pointer to this object, so the object must stay where it was built for as
    // long as it is installed.
    CapturedDiagnostics() {
        platform::SetDiagnosticSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    // Without this, a later diagnostic would write into a destroyed vector. It sets no sink rather
    // than the one before, so two of these must not be nested.
    ~CapturedDiagnostics() { platform::SetDiagnosticSink(nullptr); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

TEST(Files, ReadWholeFileHonoursTheCap) {
    TempFolder dir;
    dir.Write("a.bin", "0123456789");
    EXPECT_EQ(platform::ReadWholeFile(dir.Path() / "a.bin"), Bytes("0123456789"));
    EXPECT_EQ(platform::ReadWholeFile(dir.Path() / "a.bin", 10), Bytes("0123456789"));
    // Ten bytes against a cap of nine give no result at all, not the first nine; a cap equal to
    // the size, as above, still reads the file.
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path() / "a.bin", 9));
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path() / "missing.bin"));
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path()));  // a folder is not a file
}

TEST(Files, AtomicWriteReplacesTheFile) {
    TempFolder dir;
    dir.Write("save.dat", "old");
    ASSERT_TRUE(platform::WriteFileAtomic(dir.Path() / "save.dat", Bytes("new bytes")));
    EXPECT_EQ(dir.Read("save.dat"), "new bytes");
    EXPECT_EQ(Names(dir.Path()), Names_{"save.dat"});
}

// Makes the write fail at each of its stages in turn. Even at the rename, when the new bytes have
// already been written out, the old file must stay and the temporary must go.
TEST(Files, FailedAtomicWriteKeepsTheOldBytesAndNoTemporary) {
    for (auto fault : {platform::WriteFault::Open, platform::WriteFault::Write, platform::WriteFault::Sync,
                       platform::WriteFault::Rename}) {
        TempFolder dir;
        dir.Write("save.dat", "old");
        platform::InjectWriteFaultForTest(fault);
        bool ok = platform::WriteFileAtomic(dir.Path() / "save.dat", Bytes("new"));
        // Switched off before anything is checked, so the fault can't reach a later write whatever
        // the checks find.
        platform::InjectWriteFaultForTest(platform::WriteFault::None);
        EXPECT_FALSE(ok) << static_cast<int>(fault);
        EXPECT_EQ(dir.Read("save.dat"), "old") << static_cast<int>(fault);
        EXPECT_EQ(Names(dir.Path()), Names_{"save.dat"}) << static_cast<int>(fault);
    }
}

TEST(Files, AtomicWriteIntoMissingFolderFails) {
    TempFolder dir;
    // The writer doesn't create missing parent folders.
    EXPECT_FALSE(platform::WriteFileAtomic(dir.Path() / "nope" / "x.dat", Bytes("x")));
}

// Appending never creates the log. TruncateFile does both jobs: it creates a missing file and
// empties an existing one.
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

// A game folder from someone else may hold links where the program writes,
// pointing at files of the user's: none of them is written through.
TEST(Files, NoWriterWritesThroughALink) {
    // Every case writes to save.dat; only the name of the planted link differs. The functions
    // capture nothing, which lets them be stored as plain function pointers.
    struct Case {
        const char* what;
        const char* link;  // planted in the folder, pointing at the user's file
        bool (*write)(const std::filesystem::path& target);
        std::string expected;  // what the target holds afterwards
        bool reported;         // the writer itself reports the replaced link
    } cases[] = {
        {"temporary name beside a save", "save.dat.tmp",
         [](const std::filesystem::path& t) { return platform::WriteFileAtomic(t, Bytes("new")); }, "new", false},
        {"the save itself", "save.dat",
         [](const std::filesystem::path& t) { return platform::WriteFileAtomic(t, Bytes("new")); }, "new", true},
        {"a log started afresh", "save.dat",
         [](const std::filesystem::path& t) { return platform::TruncateFile(t); }, "", false},
    };
    for (const auto& c : cases) {
        TempFolder user, game;
        user.Write("mine.txt", "the user's own");
        std::filesystem::create_symlink(user.Path() / "mine.txt", game.Path() / c.link);
        // Made anew for each case, so only the lines from that case's writer are counted.
        CapturedDiagnostics diagnostics;
        ASSERT_TRUE(c.write(game.Path() / "save.dat")) << c.what;
        EXPECT_EQ(user.Read("mine.txt"), "the user's own") << c.what;
        EXPECT_FALSE(std::filesystem::is_symlink(game.Path() / "save.dat")) << c.what;
        EXPECT_EQ(game.Read("save.dat"), c.expected) << c.what;
        EXPECT_EQ(diagnostics.Lines().size(), c.reported ? 1u : 0u) << c.what;
    }
}

TEST(Files, TruncateTellsOfAReplacedLink) {
    TempFolder user, game;
    user.Write("mine.txt", "the user's own");
    auto log = game.Path() / "log.txt";
    std::filesystem::create_symlink(user.Path() / "mine.txt", log);
    bool replaced = false;
    ASSERT_TRUE(platform::TruncateFile(log, &replaced));
    EXPECT_TRUE(replaced);
    // The first call left an ordinary file in the link's place, so this one finds no link. The
    // flag is still true from before, so the call has to clear it rather than leave it alone.
    ASSERT_TRUE(platform::TruncateFile(log, &replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(user.Read("mine.txt"), "the user's own");
}

// Unlike the other writers, which put a file of their own in the link's place, appending fails and
// leaves the target alone.
TEST(Files, AppendRefusesALink) {
    TempFolder user, game;
    user.Write("mine.txt", "the user's own");
    std::filesystem::create_symlink(user.Path() / "mine.txt", game.Path() / "log.txt");
    EXPECT_FALSE(platform::AppendToFile(game.Path() / "log.txt", Bytes("line\n")));
    EXPECT_EQ(user.Read("mine.txt"), "the user's own");
}

// Two programs saving into one game folder at once, and a third reading:
// each rename puts one writer's whole file in place, so the file only ever
// holds one writer's bytes, and after the last round those of whichever
// writer renamed last.
TEST(AtomicWriters, TwoWritersAtOnceLeaveOneWholeFile) {
    TempFolder dir;
    const auto path = dir.Path() / "save.dat";
    // The two contents differ in length as well as in every byte, so a file mixed from both, or
    // cut short, equals neither.
    const std::vector<uint8_t> first(256 * 1024, 'a'), second(192 * 1024, 'b');
    // The file exists before any thread starts, so the reader can count a missing file as a
    // failure too.
    ASSERT_TRUE(platform::WriteFileAtomic(path, first));
    constexpr int kRounds = 40;
    // One place for each writer and one for the reader. All three must arrive kRounds times; a
    // loop that stopped early would leave the others waiting for ever.
    std::barrier start(3);
    bool okFirst = true, okSecond = true, readerSawAMix = false;
    auto writer = [&](const std::vector<uint8_t>& bytes, bool& ok) {
        for (int i = 0; i < kRounds; ++i) {
            start.arrive_and_wait();
            // The write stands before && ok so that it is still made after an earlier failure; the
            // other way round it would be skipped.
            ok = platform::WriteFileAtomic(path, bytes) && ok;
        }
    };
    // std::thread copies its arguments, so the flag goes in by std::ref to let the writer set the
    // one out here.
    std::thread a(writer, std::cref(first), std::ref(okFirst));
    std::thread b(writer, std::cref(second), std::ref(okSecond));
    for (int i = 0; i < kRounds; ++i) {
        start.arrive_and_wait();
        for (int reads = 0; reads < 4; ++reads) {
            auto now = platform::ReadWholeFile(path);
            if (!now || (*now != first && *now != second)) readerSawAMix = true;
        }
    }
    // The flags are plain bools set by the writers, so they may be read only once both threads
    // have been joined.
    a.join();
    b.join();
    EXPECT_TRUE(okFirst);
    EXPECT_TRUE(okSecond);
    EXPECT_FALSE(readerSawAMix);
    auto last = platform::ReadWholeFile(path);
    ASSERT_TRUE(last);
    EXPECT_TRUE(*last == first || *last == second);
    EXPECT_EQ(Names(dir.Path()), Names_{"save.dat"});
}

}  // namespace
