#pragma once
// Message boxes.
//
// A box is shown by the window thread only (SDL's rule); other threads ask it
// through the presenter that the application installs. Headless runs
// (GAME_HEADLESS=1 or SDL's dummy/offscreen driver) never block: caption and
// text go to stderr and to the file named by GAME_BOX_LOG (UTF-8), and the
// answer comes from GAME_BOX_ANSWER ("yes", "no", "ok"; default OK, or No for
// a Yes/No box).

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class BoxButtons { Ok, YesNo };
enum class BoxResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Texts are CP932.
using BoxPresenter =
    std::function<BoxResult(std::string_view text, std::string_view caption, BoxButtons)>;

// The application installs the presenter that shows real boxes; without one,
// or when headless, the headless policy answers.
void SetBoxPresenter(BoxPresenter presenter);

BoxResult ShowBox(std::string_view text, std::string_view caption, BoxButtons buttons);

// The headless answer (used by presenters too, e.g. once closing has begun).
BoxResult HeadlessBox(std::string_view text, std::string_view caption, BoxButtons buttons);

}  // namespace platform
