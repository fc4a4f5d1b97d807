/*
 * Each request is stored in public fields, which ClientRect and IsMaximized then report back; the
 * size and the position change independently.
 */
#include "app/null_main_window.h"

void NullMainWindow::Show(bool max) {
    ++shows;
    shown = true;
    maximized = max;
}

void NullMainWindow::Move(int32_t x, int32_t y) {
    rect.x = x;
    rect.y = y;
}

void NullMainWindow::SetClientSize(int32_t width, int32_t height) {
    rect.width = width;
    rect.height = height;
}
