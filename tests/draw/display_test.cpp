// Frames on their way to the display: the conversion rule, the mailbox and
// the null display.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/draw/image.h"
#include "platform/display.h"
#include "platform/frame.h"

namespace {

TEST(Frames, ConvertEveryFormatByOneRule) {
    struct Case {
        PixelFormat format;
        uint32_t raw;
        uint32_t rgb;
    };
    // Fields narrower than eight bits must fill the whole byte: 0x0821 holds 1 in each RGB565
    // field and gives 8, 4, 8, while 0xFFFF must reach 0xFFFFFF, where a bare shift would stop at
    // 0xF8FCF8. Alpha never affects the colour, so ARGB8888 with alpha 0 keeps 0x123456.
    const Case cases[] = {
        {PixelFormat::RGB565, 0x0821, 0x080408}, {PixelFormat::RGB565, 0xFFFF, 0xFFFFFF},
        {PixelFormat::ARGB1555, 0x0421, 0x080808}, {PixelFormat::ARGB1555, 0xFC00, 0xFF0000},
        {PixelFormat::XRGB8888, 0xAB123456, 0x123456}, {PixelFormat::ARGB8888, 0x00123456, 0x123456},
    };
    for (const Case& c : cases) {
        Image img(2, 1, c.format);
        img.Set(1, 0, c.raw);
        platform::Frame frame;
        frame.CopyFrom(img.View());
        EXPECT_EQ(frame.Rgb888At(1, 0), c.rgb) << platform::PixelFormatName(c.format);
        std::vector<uint32_t> xrgb;
        frame.ToXrgb8888(xrgb);
        // The top byte comes out as 0xFF whatever the source held there, even 0xAB or a clear
        // alpha.
        EXPECT_EQ(xrgb[1], 0xFF000000u | c.rgb);
    }
    Image indexed(2, 1, PixelFormat::Index8);
    indexed.Set(0, 0, 7);
    platform::FrameView view = indexed.View();
    view.palette[7] = platform::PaletteColor{1, 2, 3};
    platform::Frame frame;
    frame.CopyFrom(view);
    EXPECT_EQ(frame.Rgb888At(0, 0), 0x010203u);
}

TEST(FrameMailbox, KeepsOnlyTheLatestFrame) {
    platform::FrameMailbox box;
    platform::Frame out;
    EXPECT_FALSE(box.TakeLatest(out));
    Image img(1, 1, PixelFormat::XRGB8888);
    img.Set(0, 0, 1);
    box.Post(img.View(), false);
    img.Set(0, 0, 2);
    // This second post replaces a frame nobody took. The serial counts posts, not takes, so the
    // one frame taken below carries serial 2 and the vsync flag of its own post.
    box.Post(img.View(), true);
    ASSERT_TRUE(box.TakeLatest(out));
    EXPECT_EQ(out.Raw(0, 0), 2u);
    EXPECT_TRUE(out.vsync);
    EXPECT_EQ(out.serial, 2u);
    EXPECT_FALSE(box.TakeLatest(out));
    img.Set(0, 0, 3);  // the mailbox holds its own copy
    EXPECT_EQ(out.Raw(0, 0), 2u);
}

TEST(FrameMailbox, DrawingThreadsNeverWaitForTheWindowThread) {
    platform::FrameMailbox box;
    std::atomic<bool> done{false};
    std::thread drawer([&] {
        Image img(64, 48, PixelFormat::RGB565);
        for (uint32_t i = 1; i <= 500; ++i) {
            // Each post is one uniform value, different from the post before it, so two unequal
            // corners would reveal a mix of two frames.
            img.Fill(i);
            box.Post(img.View(), false);
        }
        done = true;
    });
    platform::Frame out;
    uint64_t last = 0;
    // The flag is read before the count. Once it is true, Posted() can no longer grow, so the loop
    // can't end with the last frame still waiting in the box.
    while (!done || box.Posted() != last) {
        if (box.TakeLatest(out)) {
            // Serials may jump when posts are overwritten, but they must not repeat or go back.
            ASSERT_GT(out.serial, last);
            last = out.serial;
            // A frame is never torn: all its pixels come from one post.
            ASSERT_EQ(out.Raw(63, 47), out.Raw(0, 0));
        }
    }
    drawer.join();
    EXPECT_EQ(last, 500u);
}

TEST(NullDisplay, KeepsTheLatestFramesAndItsSettings) {
    platform::NullDisplay display;
    EXPECT_EQ(display.DesktopBpp(), 32);
    EXPECT_EQ(display.RefreshRate(), 0);
    display.SetDesktopBpp(16);
    display.SetRefreshRate(75);
    EXPECT_EQ(display.DesktopBpp(), 16);
    EXPECT_EQ(display.RefreshRate(), 75);
    Image img(1, 1, PixelFormat::XRGB8888);
    // Three presents more than the display keeps: frames 0, 1 and 2 fall out, so the front one
    // holds 3, while PresentCount still counts every call.
    for (uint32_t i = 0; i < platform::NullDisplay::kKeptFrames + 3; ++i) {
        img.Set(0, 0, i);
        display.Present(img.View(), i % 2 == 0);
    }
    EXPECT_EQ(display.PresentCount(), platform::NullDisplay::kKeptFrames + 3);
    EXPECT_EQ(display.Frames().size(), platform::NullDisplay::kKeptFrames);
    EXPECT_EQ(display.Frames().front().Raw(0, 0), 3u);
    EXPECT_EQ(display.LastFrame().Raw(0, 0), platform::NullDisplay::kKeptFrames + 2);
}

}  // namespace
