// The test-play notices as datagrams, byte by byte, and a link with nobody
// listening.
#include "platform/testplay_link.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::TestPlayNotice;

TestPlayNotice Expected(uint32_t code, int32_t value, uint32_t pid) {
    TestPlayNotice n{};
    const uint32_t words[4] = {code, 4, uint32_t(value), pid};
    for (size_t w = 0; w < 4; ++w)
        for (size_t i = 0; i < 4; ++i) n[w * 4 + i] = uint8_t(words[w] >> (8 * i));
    return n;
}

TEST(TestPlayLink, NoticesAreSixteenLittleEndianBytes) {
    TempFolder dir;
    const std::string path = (dir.Path() / "tool.sock").string();
    platform::TestPlayReceiver tool;
    ASSERT_TRUE(tool.Bind(path));
    platform::TestPlayLink link(path);
    const uint32_t pid = uint32_t(platform::CurrentProcessId());
    struct Case {
        uint32_t code;
        int32_t value;
        bool window;
        uint32_t sender;
    } cases[] = {
        {1, 1, true, pid},  // start, after the window exists
        {0, 0, true, pid},  // end after a failed start
        {0, 1, false, 0},   // end once the window is gone
        {0, -2, false, 0},  // values are signed
    };
    for (const auto& c : cases) {
        link.Notify(c.code, c.value, c.window);
        auto got = tool.Receive(5000);
        ASSERT_TRUE(got) << c.code << " " << c.value;
        EXPECT_EQ(tool.LastSize(), 16u);
        EXPECT_EQ(*got, Expected(c.code, c.value, c.sender));
    }
    EXPECT_EQ(Expected(0, -2, 0)[8], 0xFE);
    EXPECT_EQ(Expected(0, -2, 0)[11], 0xFF);
}

TEST(TestPlayLink, NobodyThereMeansNowhere) {
    TempFolder dir;
    dir.Write("plain-file", "not a socket");
    const std::string paths[] = {
        "",                                           // test play without a socket
        (dir.Path() / "nobody.sock").string(),        // nothing bound
        (dir.Path() / "plain-file").string(),         // not a socket
        (dir.Path() / std::string(200, 'x')).string(),  // too long for an address
    };
    for (const auto& p : paths) platform::TestPlayLink(p).Notify(1, 1, true);
    EXPECT_EQ(dir.Read("plain-file"), "not a socket");

    // A socket that was bound and then closed is gone too.
    const std::string path = (dir.Path() / "closed.sock").string();
    {
        platform::TestPlayReceiver tool;
        ASSERT_TRUE(tool.Bind(path));
    }
    platform::TestPlayLink(path).Notify(0, 1, false);
}

TEST(TestPlayLink, AReceiverThatDoesNotReadNeverBlocksTheGame) {
    TempFolder dir;
    const std::string path = (dir.Path() / "slow.sock").string();
    platform::TestPlayReceiver tool;
    ASSERT_TRUE(tool.Bind(path));
    platform::TestPlayLink link(path);
    // Far more than a datagram queue holds: the surplus is dropped, not waited for.
    for (int i = 0; i < 5000; ++i) link.Notify(1, i, true);
    auto first = tool.Receive(5000);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, Expected(1, 0, uint32_t(platform::CurrentProcessId())));
}

}  // namespace
