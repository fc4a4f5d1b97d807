// Child processes: environment, working folder, output, exit codes and
// signals, waiting with a timeout, and the kill on destruction.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/env.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ChildProcess;
using platform::ProcessOptions;

// Children are started from options built by Program and Shell, and the tests judge them by the
// ProcessEnd that Wait returns: whether the child ended, its exit code and its signal. Wait both
// limits the time and collects the child, so a test reads an output file only after it. One
// ChildProcess holds one running child, and its destructor ends a child that is still there. The
// last test runs a function in place of a program.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ProcessOptions Program(std::vector<std::string> args) {
    ProcessOptions options;
    options.args = std::move(args);
    return options;
}

// The shell is named by its full path, so these tests do not depend on the search through PATH,
// which has a test of its own.
ProcessOptions Shell(const std::string& script) { return Program({"/bin/sh", "-c", script}); }

// True when a process of that id is still there (reaped or not yet started
// ones are not), asked through a shell as any tool would.
bool ProcessExists(int32_t pid) {
    // Signal 0 delivers nothing and only checks that the process can be signalled. A child that
    // has died but was not reaped still passes this check.
    ChildProcess probe;
    EXPECT_TRUE(probe.Start(Shell("kill -0 " + std::to_string(pid) + " 2>/dev/null")));
    return probe.Wait(10'000).exitCode == 0;
}

TEST(ChildProcess, ExitCodesAndTheSameEndAnsweredAgain) {
    // An exit status carries 8 bits, so 0 and 255 are the two ends of its range.
    for (int code : {0, 1, 7, 255}) {
        ChildProcess child;
        ASSERT_TRUE(child.Start(Shell("exit " + std::to_string(code))));
        EXPECT_GT(child.Pid(), 0);
        platform::ProcessEnd end = child.Wait(10'000);
        EXPECT_TRUE(end.ended);
        EXPECT_EQ(end.exitCode, code);
        EXPECT_EQ(end.signal, 0);
        EXPECT_FALSE(child.Running());
        // The child was already collected by the first Wait and the system reports an end only
        // once, so this answer has to come from what the object kept.
        end = child.Wait(0);
        EXPECT_TRUE(end.ended);
        EXPECT_EQ(end.exitCode, code);
    }
}

TEST(ChildProcess, EnvironmentAdditionsRemovalsFolderAndOutput) {
    TempFolder dir;
    std::filesystem::create_directory(dir.Path() / "work");
    // One variable for each way through: the first is inherited unchanged, the second is removed
    // and the third is replaced. A fourth exists only in the child.
    platform::SetEnv("GAME_PROCESS_TEST_KEPT", "kept");
    platform::SetEnv("GAME_PROCESS_TEST_GONE", "gone");
    platform::SetEnv("GAME_PROCESS_TEST_REPLACED", "old");
    // ${NAME-unset} gives "unset" only for a variable that does not exist. One that was merely
    // emptied would print nothing, so a real removal can be told apart.
    ProcessOptions options = Shell(
        "echo \"$GAME_PROCESS_TEST_KEPT ${GAME_PROCESS_TEST_GONE-unset} $GAME_PROCESS_TEST_REPLACED "
        "$GAME_PROCESS_TEST_NEW\"; pwd; echo to-stderr >&2");
    options.env = {{"GAME_PROCESS_TEST_REPLACED", "new"}, {"GAME_PROCESS_TEST_NEW", "added"}};
    options.unsetEnv = {"GAME_PROCESS_TEST_GONE"};
    options.workDir = (dir.Path() / "work").string();
    options.outputFile = (dir.Path() / "out.txt").string();
    ChildProcess child;
    ASSERT_TRUE(child.Start(options));
    EXPECT_EQ(child.Wait(10'000).exitCode, 0);
    // pwd may print the resolved path when the temporary folder is reached through a link, so the
    // expected text uses the resolved one.
    const std::string workReal = std::filesystem::canonical(dir.Path() / "work").string();
    EXPECT_EQ(ReadText(dir.Path() / "out.txt"), "kept unset new added\n" + workReal + "\nto-stderr\n");
    platform::UnsetEnv("GAME_PROCESS_TEST_KEPT");
    platform::UnsetEnv("GAME_PROCESS_TEST_GONE");
    platform::UnsetEnv("GAME_PROCESS_TEST_REPLACED");
    // The parent's own environment is untouched.
    EXPECT_FALSE(platform::GetEnv("GAME_PROCESS_TEST_NEW"));
}

TEST(ChildProcess, OutputFileIsTruncatedAndTheProgramIsFoundInPath) {
    TempFolder dir;
    // Longer than the new output, so without truncation its tail would remain after "short".
    dir.Write("out.txt", "an older and longer text\n");
    ProcessOptions options = Program({"sh", "-c", "echo short"});
    options.outputFile = (dir.Path() / "out.txt").string();
    ChildProcess child;
    ASSERT_TRUE(child.Start(options));
    EXPECT_EQ(child.Wait(10'000).exitCode, 0);
    EXPECT_EQ(ReadText(dir.Path() / "out.txt"), "short\n");
}

TEST(ChildProcess, AProgramThatCannotStart) {
    TempFolder dir;
    ChildProcess child;
    // The failure comes back from Start itself, not as the exit code of a child. Empty options
    // fail in the same way.
    EXPECT_FALSE(child.Start(Program({(dir.Path() / "no-such-program").string()})));
    EXPECT_FALSE(child.Start(ProcessOptions{}));
    EXPECT_FALSE(child.Running());
    EXPECT_FALSE(child.Wait(0).ended);  // nothing was started
}

TEST(ChildProcess, WaitTimesOutThenTerminateOrKillEndIt) {
    struct Case {
        bool kill;
        int signal;
    } cases[] = {{false, SIGTERM}, {true, SIGKILL}};
    for (const auto& c : cases) {
        ChildProcess child;
        // exec puts sleep in the shell's place under the same id. Otherwise the signal could end
        // the shell alone and leave sleep running for its 60 seconds.
        ASSERT_TRUE(child.Start(Shell("exec sleep 60")));
        EXPECT_FALSE(child.Wait(50).ended);
        EXPECT_TRUE(child.Running());
        // The refused Start must leave the first child alone: the Wait below still reports that
        // child's signal.
        EXPECT_FALSE(child.Start(Shell("exit 0")));  // one child at a time
        if (c.kill)
            child.Kill();
        else
            child.Terminate();
        platform::ProcessEnd end = child.Wait(10'000);
        EXPECT_TRUE(end.ended);
        EXPECT_EQ(end.signal, c.signal);
        // A child ended by a signal has no exit code, and -1 lies outside the 0 to 255 a normal
        // exit can give.
        EXPECT_EQ(end.exitCode, -1);
    }
}

TEST(ChildProcess, DestructorKillsAndReapsARunningChild) {
    int32_t pid = -1;
    {
        ChildProcess child;
        ASSERT_TRUE(child.Start(Shell("exec sleep 60")));
        pid = child.Pid();
        EXPECT_TRUE(ProcessExists(pid));
    }
    // A killed child that nobody collected would still be found here, so this proves the reaping
    // as well as the kill.
    EXPECT_FALSE(ProcessExists(pid));
}

TEST(ChildProcess, AFunctionInACopyOfThisProcess) {
    ChildProcess child;
    // The function's return value becomes the exit code of the copy.
    ASSERT_TRUE(child.StartFunction([] { return 42; }));
    EXPECT_NE(child.Pid(), platform::CurrentProcessId());
    EXPECT_EQ(child.Wait(10'000).exitCode, 42);
}

}  // namespace
