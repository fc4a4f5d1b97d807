/*
 * Brings finished frames to the window and draws bitmap text and message boxes. With lpDTCon set,
 * DDFlip paces the frame, closes the scene and gives BackBuffer straight to PresentImage; the
 * "DirectDraw" steps blit BackBuffer onto PrimarySD and show that through PresentPrimary. A wait
 * for the vertical blank is a one-shot request kept in lpDD, raised before a present and used up
 * by it. DDMesBox brackets its box with two DDSetDialogMode calls.
 */
#include "engine/draw/present.h"

#include <algorithm>
#include <cstdarg>

#include "engine/draw/batch.h"
#include "engine/draw/blit.h"
#include "engine/draw/dd_blit.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/frame_timing.h"
#include "engine/draw/scene.h"
#include "engine/util/format.h"
#include "engine/util/log.h"
#include "platform/clock.h"
#include "platform/message_box.h"

void PresentImage(const Image& image, bool vsync) {
    if (!g_hDDWnd) return;
    platform::FrameView view = image.View();
    // The colours go into the local view, so the image itself stays untouched. Without lpDDPalette
    // the view keeps the palette that View() gave it.
    if (image.Format() == PixelFormat::Index8 && lpDDPalette)
        for (size_t i = 0; i < 256; ++i)
            view.palette[i] = platform::PaletteColor{lpDDPalette->entries[i].peRed,
                                                     lpDDPalette->entries[i].peGreen,
                                                     lpDDPalette->entries[i].peBlue};
    g_hDDWnd->Present(view, vsync);
}

void PresentPrimary() {
    const Image* primary = PrimarySD.Pixels();
    if (!primary || !lpDD) return;
    const bool vsync = lpDD->bWaitForVerticalBlank;
    // Cleared before presenting, so one request covers one present. The early return above leaves
    // a request pending for a later call.
    lpDD->bWaitForVerticalBlank = false;
    PresentImage(*primary, vsync);
}

int DDFlip(int32_t fps) {
    if (!lpDTCon) return 1;
    // Has to come before DDEndScene: the copy is itself a DDBlt, and drawing belongs inside the
    // scene.
    if (lpDTCon->bVirBack) DDCopyVirBackBuffer(BackBuffer, VirBackBuffer);
    // With vsync on, fps 60 and a 60 Hz display this is false and the display sets the pace; at 59
    // or 120 Hz FramePace is polled until it lets the frame through.
    const bool paced = !g_bVSync || !g_hDDWnd || g_hDDWnd->RefreshRate() != fps;
    if (paced)
        while (!FramePace(fps)) platform::SleepMs(1);
    DDEndScene();
    // A lost device shows nothing; the caller has the window thread restore
    // it (device_restore.h).
    if (lpDevice && lpDevice->state != DeviceState::Ok) {
        if (!g_bDDWindowed && g_hDDWnd) g_hDDWnd->SetMinimized(true);
        return 0;
    }
    // A BackBuffer without pixels shows nothing, yet still counts as success: 0 is kept for the
    // lost device.
    if (const Image* back = BackBuffer.Pixels()) PresentImage(*back, g_bVSync != 0);
    return 1;
}

void DDWaitForVerticalBlank() {
    if (lpDD) lpDD->bWaitForVerticalBlank = true;
}

int DDBltBackBufferToPrimary() {
    Image* primary = PrimarySD.Pixels();
    const Image* back = BackBuffer.lpDDS ? BackBuffer.Pixels() : nullptr;
    if (!primary || !back) return kResultInvalidRect;
    const Rect whole(0, 0, back->Width(), back->Height());
    // A failed blit returns before PresentPrimary, so a pending vertical blank request survives
    // for the next present.
    if (!DdBlt(*primary, g_rcClient, *back, whole, std::nullopt)) return kResultInvalidRect;
    PresentPrimary();
    return 0;
}

int DDFlipPrimary() {
    Image* primary = PrimarySD.Pixels();
    const Image* back = BackBuffer.lpDDS ? BackBuffer.Pixels() : nullptr;
    if (!primary || !back || !lpDD) return kResultInvalidRect;
    const Rect whole(0, 0, back->Width(), back->Height());
    DdBlt(*primary, whole, *back, whole, std::nullopt);
    // Raised here because PresentPrimary takes its vsync argument from this flag, which is
    // otherwise false unless DDWaitForVerticalBlank was called.
    lpDD->bWaitForVerticalBlank = true;
    PresentPrimary();
    return 0;
}

uint32_t DDGetMonitorFrequency() {
    // Clamped first, since a rate of -1 would turn into 4294967295 as an unsigned value.
    return g_hDDWnd ? uint32_t(std::max(g_hDDWnd->RefreshRate(), 0)) : 0u;
}

int DDBmpTextOut(SurfaceData& dst, int32_t x, int32_t y, int32_t cellWidth, int32_t cellHeight,
                 SurfaceData& sheet, const char* text) {
    const bool d3d = lpDTCon != nullptr;
    // Under "Direct3D" the glyph blits are gathered into one batch, and the result is that of
    // DDEndBatch; otherwise it is 0.
    if (d3d) DDBeginBatch(0);
    int32_t offset = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Unsigned, because a negative char would give a negative row for bytes from 0x80 up.
        const uint8_t b = static_cast<uint8_t>(*p);
        if (b == '\n') {
            offset = 0;
            y += cellHeight;
            continue;
        }
        // The high four bits pick the row and the low four the column: 0x41 is row 4, column 1.
        // After the shifts below, 0xB1 moves from row 11 to row 1 and 0xC0 from row 12 to row 8.
        int32_t row = b >> 4;
        const int32_t column = b & 15;
        // Half-width katakana fill the rows the control characters leave free.
        if (b >= 0xA6 && b <= 0xBF)
            row -= 10;
        else if (b >= 0xC0 && b <= 0xDD)
            row -= 4;
        DDBlt(dst, x + offset, y, cellWidth, cellHeight, sheet, column * cellWidth, row * cellHeight, 1);
        offset += cellWidth;
        // The offset is measured from x: with 8-pixel cells and a width of 640 the line breaks
        // after 80 characters, and the next one starts at x again.
        if (offset >= g_nScreenWidth) {
            offset = 0;
            y += cellHeight;
        }
    }
    return d3d ? DDEndBatch() : 0;
}

int DDBmpPrintf(SurfaceData& dst, int32_t x, int32_t y, int32_t cellWidth, int32_t cellHeight,
                SurfaceData& sheet, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatBounded(256, format, args);
    va_end(args);
    return DDBmpTextOut(dst, x, y, cellWidth, cellHeight, sheet, text.c_str());
}

int DDSetDialogMode(int32_t on) {
    if (g_bDDWindowed) return 1;
    if (!g_hDDWnd) return 0;
    if (lpDTCon) {
        if (on) {
            // The scene is closed before the device is asked to change mode; the next draw opens
            // it again.
            DDEndScene();
            if (!g_hDDWnd->SetDialogMode(true)) {
                TraceLog("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
                return 0;
            }
            g_hDDWnd->ShowCursor(true);
        } else {
            // Leaving runs in the reverse order of entering: the cursor is hidden first, while the
            // dialog mode still holds.
            g_hDDWnd->ShowCursor(false);
            if (!g_hDDWnd->SetDialogMode(false)) return 0;
        }
        return 1;
    }
    if (on) {
        if (!g_hDDWnd->SetDialogMode(true)) return 0;
        g_hDDWnd->ShowCursor(true);
    } else {
        g_hDDWnd->ShowCursor(false);
        g_hDDWnd->SetDialogMode(false);
    }
    return 1;
}

int DDMesBox(const char* text, const char* caption, int32_t type) {
    // When the dialog mode cannot be entered the box is still shown: losing
    // the message would be worse than a box behind the picture.
    const bool dialog = DDSetDialogMode(1) != 0;
    if (!dialog) TraceLogF("%s%s, %s", J("DDMesBox 失敗! "), text ? text : "", caption ? caption : "");
    // Any type other than MB_YESNO gets the single Ok button.
    const auto buttons = type == MB_YESNO ? platform::BoxButtons::YesNo : platform::BoxButtons::Ok;
    const int answer = static_cast<int>(platform::ShowBox(text ? text : "", caption ? caption : "", buttons));
    // Undone only if it was entered. In a window both calls return 1 and change nothing.
    if (dialog) DDSetDialogMode(0);
    return answer;
}
