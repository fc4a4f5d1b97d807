#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <string>

#include "platform/diagnostics.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sjis.h"

namespace platform {

BoxResult ShowSdlMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons,
                            SdlDisplay* parent) {
    const std::string textUtf8 = sjis::ToUtf8(text);
    const std::string captionUtf8 = sjis::ToUtf8(caption);
    // The buttons of a Japanese desktop's boxes. Enter answers the first,
    // Escape or the close box the last (No on a question).
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(BoxResult::Ok), "OK"},
    };
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(BoxResult::Yes), "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(BoxResult::No), "いいえ"},
    };
    const bool question = buttons == BoxButtons::YesNo;
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = parent ? parent->NativeWindow() : nullptr;
    data.title = captionUtf8.c_str();
    data.message = textUtf8.c_str();
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNo : ok;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // No box could be shown (no display): the text is not lost, and the
        // answer is the headless one.
        ReportDiagnostic(std::string("SDL_ShowMessageBox Err ") + SDL_GetError());
        return HeadlessBox(text, caption, buttons);
    }
    if (pressed == int(BoxResult::Yes) || pressed == int(BoxResult::No) || pressed == int(BoxResult::Ok))
        return BoxResult(pressed);
    return question ? BoxResult::No : BoxResult::Ok;
}

}  // namespace platform
