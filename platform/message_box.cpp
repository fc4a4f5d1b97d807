/*
 * Answers a message box either through the installed presenter or, without one or in a headless
 * run, from the environment. ShowBox makes that choice at each call.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace platform {
namespace {
std::mutex g_lock;
BoxPresenter g_presenter;
}  // namespace

void SetBoxPresenter(BoxPresenter presenter) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_presenter = std::move(presenter);
}

BoxResult HeadlessBox(std::string_view text, std::string_view caption, BoxButtons buttons) {
    std::string line = sjis::ToUtf8(caption) + ": " + sjis::ToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    if (auto log = GetEnv("GAME_BOX_LOG"); log && !log->empty()) {
        if (!FileExists(*log)) TruncateFile(*log);
        AppendToFile(*log, {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
    }
    // Only the exact text "yes" gives Yes; an unset variable or another spelling gives No. For an
    // Ok box the answer is not looked at.
    std::string answer = GetEnv("GAME_BOX_ANSWER").value_or("");
    if (buttons == BoxButtons::YesNo) return answer == "yes" ? BoxResult::Yes : BoxResult::No;
    return BoxResult::Ok;
}

BoxResult ShowBox(std::string_view text, std::string_view caption, BoxButtons buttons) {
    BoxPresenter presenter;
    {
        // The presenter is copied under the lock and called after its release, so a box that stays
        // open does not block SetBoxPresenter, and a presenter may call ShowBox itself.
        std::lock_guard<std::mutex> guard(g_lock);
        presenter = g_presenter;
    }
    if (!presenter || IsHeadless()) return HeadlessBox(text, caption, buttons);
    return presenter(text, caption, buttons);
}

}  // namespace platform
