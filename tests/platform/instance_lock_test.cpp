// The single-instance lock between real processes: copies of this test
// process take the lock and report what they found in a file.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/env.h"
#include "platform/process.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ChildProcess;
using platform::InstanceLock;
using Path = std::filesystem::path;

// The fixture points GAME_INSTANCE_LOCK at a file in its own temporary folder, and the copies a
// test starts hold the lock there until they are killed. This process then takes the same lock and
// checks what Create and WindowOwner say about the others. Parent and copies talk only through
// files: a copy writes a report that the parent polls for, and in two tests a file written by the
// parent lets the copies go on. A test waits for a copy's report before it relies on that copy's
// locks, because a started process may not have reached Create yet. The path tests at the end
// start no copies.
std::string ReadText(const Path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls for a state another process reaches; false after ten seconds.
template <class Pred>
bool WaitUntil(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The state is asked before the clock, so one that already holds passes without a sleep and
    // one reached late still counts.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class InstanceLockTest : public ::testing::Test {
protected:
    // Set before a copy is started, so the copy inherits the variable and opens the same file as
    // this process.
    void SetUp() override { platform::SetEnv("GAME_INSTANCE_LOCK", (m_dir.Path() / "instance.lock").string()); }
    void TearDown() override { platform::UnsetEnv("GAME_INSTANCE_LOCK"); }

    // A copy of this process that takes the lock (and the window byte when
    // asked), writes "alone" or "other" to report, and keeps its locks until
    // it is killed.
    bool StartCopy(ChildProcess& child, const Path& report, bool window) {
        // A failed Create ends the copy with exit code 3 and no report, which the parent notices
        // as a Reported that times out.
        return child.StartFunction([report, window] {
            InstanceLock lock;
            bool other = false;
            if (!lock.Create(other)) return 3;
            // Marked before the report is written, so a parent that has seen the report can
            // already find the window's owner.
            if (window) lock.MarkWindowCreated();
            {
                // Written under another name and closed at the end of the block. The rename then
                // shows the report complete or not at all, so Reported need only test that it
                // exists.
                std::ofstream out(report.string() + ".part");
                out << (other ? "other" : "alone");
            }
            std::filesystem::rename(report.string() + ".part", report);
            // Returning would destroy the lock object and end the process, and its locks with it.
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        });
    }
    bool Reported(const Path& report) { return WaitUntil([&] { return std::filesystem::exists(report); }); }

    TempFolder m_dir;
};

TEST_F(InstanceLockTest, ASecondCopySeesTheFirstUntilItDies) {
    ChildProcess first;
    ASSERT_TRUE(StartCopy(first, m_dir.Path() / "first", false));
    ASSERT_TRUE(Reported(m_dir.Path() / "first"));
    EXPECT_EQ(ReadText(m_dir.Path() / "first"), "alone");

    InstanceLock second;
    bool other = false;
    ASSERT_TRUE(second.Create(other));
    EXPECT_TRUE(other);
    // 0 stands for no owner: the lock is held by another process, the window byte is not.
    EXPECT_EQ(second.WindowOwner(), 0);  // the first copy has no window
    second.Release();

    // The kernel drops a dead process's locks: nothing stale is left.
    first.Kill();
    // Kill only sends the signal. The locks are certain to be gone once the process has ended, so
    // the third lock must not be tried before this.
    EXPECT_TRUE(first.Wait(10'000).ended);
    InstanceLock third;
    ASSERT_TRUE(third.Create(other));
    EXPECT_FALSE(other);
}

TEST_F(InstanceLockTest, ThisProcessTakingTheLockAgainIsAlone) {
    InstanceLock lock;
    // Starts as true, so the check below shows that Create writes the answer itself.
    bool other = true;
    ASSERT_TRUE(lock.Create(other));
    EXPECT_FALSE(other);
    lock.MarkWindowCreated();
    EXPECT_EQ(lock.WindowOwner(), 0);  // its own window is not another copy's
    ASSERT_TRUE(lock.Create(other));   // Create again starts over
    EXPECT_FALSE(other);
}

TEST_F(InstanceLockTest, TheWindowOwnerIsTheCopyHoldingTheWindowByte) {
    ChildProcess plain, windowed;
    ASSERT_TRUE(StartCopy(plain, m_dir.Path() / "plain", false));
    // Waiting here fixes the order: plain holds the lock before windowed starts, which is why
    // windowed must report "other".
    ASSERT_TRUE(Reported(m_dir.Path() / "plain"));
    ASSERT_TRUE(StartCopy(windowed, m_dir.Path() / "windowed", true));
    ASSERT_TRUE(Reported(m_dir.Path() / "windowed"));
    EXPECT_EQ(ReadText(m_dir.Path() / "windowed"), "other");

    InstanceLock me;
    bool other = false;
    ASSERT_TRUE(me.Create(other));
    EXPECT_TRUE(other);
    EXPECT_EQ(me.WindowOwner(), windowed.Pid());

    // A copy without the window byte is never signalled, whatever id is given.
    EXPECT_TRUE(me.TerminateWindowOwner(plain.Pid(), 100));
    // The true above therefore does not mean that the process has ended: plain is still running
    // after it.
    EXPECT_FALSE(plain.Wait(50).ended);

    ASSERT_TRUE(me.TerminateWindowOwner(windowed.Pid(), 5000));
    platform::ProcessEnd end = windowed.Wait(10'000);
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.signal, SIGKILL);
    // plain still holds the lock at this point, but it has no window, so there is no owner to
    // name.
    EXPECT_EQ(me.WindowOwner(), 0);

    // An id that is gone counts as ended.
    EXPECT_TRUE(me.TerminateWindowOwner(windowed.Pid(), 100));
    // 0 is what WindowOwner gives for nobody, and it is refused rather than counted as an id that
    // is gone.
    EXPECT_FALSE(me.TerminateWindowOwner(0, 100));
}

TEST_F(InstanceLockTest, TheWindowByteIsDroppedWithTheWindow) {
    ChildProcess child;
    const Path report = m_dir.Path() / "report";
    const Path destroy = m_dir.Path() / "destroy";
    // This copy writes its report in place, without the rename. The parent therefore compares the
    // text and not the file's existence: an empty or half-written file is just not "up" yet.
    ASSERT_TRUE(child.StartFunction([report, destroy] {
        InstanceLock lock;
        bool other = false;
        if (!lock.Create(other)) return 3;
        lock.MarkWindowCreated();
        std::ofstream(report) << "up";
        while (!std::filesystem::exists(destroy)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        lock.MarkWindowDestroyed();
        // Opening the file again truncates it, so the text becomes "down" and not "updown". It is
        // written after the byte is dropped, so the parent looks only when the change is done.
        std::ofstream(report) << "down";
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }));
    ASSERT_TRUE(WaitUntil([&] { return ReadText(report) == "up"; }));
    InstanceLock me;
    bool other = false;
    ASSERT_TRUE(me.Create(other));
    // Asked while the copy waits for the destroy file, so its window byte is certain to be held.
    EXPECT_EQ(me.WindowOwner(), child.Pid());
    m_dir.Write("destroy", "");
    ASSERT_TRUE(WaitUntil([&] { return ReadText(report) == "down"; }));
    EXPECT_EQ(me.WindowOwner(), 0);
    me.Release();
    ASSERT_TRUE(me.Create(other));
    EXPECT_TRUE(other);  // the copy still runs: only its window went
}

TEST_F(InstanceLockTest, CopiesStartingTogetherFindExactlyOneAlone) {
    constexpr int kCopies = 6;
    // The copies are held at the go file until the last one has been started, so that they reach
    // Create as close together as possible.
    ChildProcess copies[kCopies];
    const Path go = m_dir.Path() / "go";
    for (int i = 0; i < kCopies; ++i) {
        const Path report = m_dir.Path() / ("copy" + std::to_string(i));
        ASSERT_TRUE(copies[i].StartFunction([report, go] {
            while (!std::filesystem::exists(go)) std::this_thread::yield();
            InstanceLock lock;
            bool other = false;
            if (!lock.Create(other)) return 3;
            {
                std::ofstream out(report.string() + ".part");
                out << (other ? "other" : "alone");
            }
            std::filesystem::rename(report.string() + ".part", report);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        }));
    }
    m_dir.Write("go", "");
    int alone = 0;
    for (int i = 0; i < kCopies; ++i) {
        const Path report = m_dir.Path() / ("copy" + std::to_string(i));
        ASSERT_TRUE(Reported(report));
        // The copies keep their locks after reporting, so the reading order does not matter. With
        // six copies one must say "alone" and the other five "other".
        alone += ReadText(report) == "alone";
    }
    EXPECT_EQ(alone, 1);
}

TEST(InstanceLockPath, RuntimeFolderElseTmpPerUser) {
    const auto saved = platform::GetEnv("XDG_RUNTIME_DIR");
    platform::SetEnv("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(InstanceLock::DefaultPath(), "/run/user/1234/tactics-player-instance.lock");
    // If the variable was not set before the test, this also leaves it as it was; the last line
    // restores a saved value.
    platform::UnsetEnv("XDG_RUNTIME_DIR");
    const std::string tmp = InstanceLock::DefaultPath();
    EXPECT_EQ(tmp.rfind("/tmp/tactics-player-", 0), 0u) << tmp;
    EXPECT_EQ(tmp.substr(tmp.size() - 5), ".lock");
    // The prefix "/tmp/tactics-player-" has 20 characters and ".lock" has 5, so 25 are not part of
    // the id. For "/tmp/tactics-player-1000.lock", 29 long, this takes 4 characters from position
    // 20: "1000".
    const std::string uid = tmp.substr(20, tmp.size() - 25);
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(uid.find_first_not_of("0123456789"), std::string::npos) << tmp;
    if (saved) platform::SetEnv("XDG_RUNTIME_DIR", *saved);
}

TEST(InstanceLockPath, AFileThatCannotBeOpenedFails) {
    TempFolder dir;
    platform::SetEnv("GAME_INSTANCE_LOCK", (dir.Path() / "missing-folder" / "x.lock").string());
    InstanceLock lock;
    // True beforehand, to show that a failed Create still sets it to false.
    bool other = true;
    EXPECT_FALSE(lock.Create(other));
    EXPECT_FALSE(other);
    // Never through a symbolic link.
    std::filesystem::create_symlink(dir.Path() / "target", dir.Path() / "link.lock");
    platform::SetEnv("GAME_INSTANCE_LOCK", (dir.Path() / "link.lock").string());
    EXPECT_FALSE(lock.Create(other));
    // The link's target does not exist, so an open that followed the link could have created it.
    // Its absence shows that nothing was made on the other side.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "target"));
    platform::UnsetEnv("GAME_INSTANCE_LOCK");
}

}  // namespace
