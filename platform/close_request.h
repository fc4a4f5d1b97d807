#pragma once
// The close request (the original's WM_CLOSE to the main window), posted from
// any thread by fatal errors, the index test, the menus and the last stage.
// Until the main window exists it reaches no window and is dropped.

#include <cstdint>
#include <functional>

namespace platform {

// The application installs the sink once its main window exists (and removes
// it when the window is gone). The sink must be safe to call from any thread.
void SetCloseRequestSink(std::function<void()> sink);

void PostCloseRequest();

// Number of requests posted since start (delivered or dropped), for tests.
uint64_t CloseRequestsPosted();

}  // namespace platform
