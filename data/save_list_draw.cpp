// The list of save slots.
#include "data/draw_sheets.h"
#include "data/save_slots.h"
#include "engine/draw/blit.h"
#include "engine/draw/font.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kListWidth = 320;

}  // namespace

void SaveSlotInfo::Draw(SurfaceData& dst, int32_t x, int32_t y) const {
    if (m_bExists) Fonts[0].Printf(dst, x, y, "%dS %dP", m_nMoney, m_nScout);
}

void DrawSaveList(SurfaceData& dst, int32_t x, int32_t y, const CheckedVector<SaveSlotInfo>& slots,
                  int32_t first, int32_t rows) {
    Font& font = Fonts[0];
    // One 16-pixel row for the title and one for each slot: 10 rows make a frame 176 high.
    font.DrawFrame(dst, x, y, kListWidth, (rows + 1) * 16);
    DDFillRect(dst, x, y + 15, kListWidth, 1, PAL_TITLE_LINE);
    font.DrawString(dst, x, y, sjis::SJ("    セーブデータ"));
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t rowY = y + 16 * (i + 1);
        // The last row gets no line, as it would fall on the frame's bottom pixel row.
        if (i != rows - 1) DDFillRect(dst, x, rowY + 15, kListWidth, 1, PAL_TITLE_LINE);
        // A list scrolled before its start shows empty rows, not an index
        // error.
        const int64_t slot = int64_t{first} + i;
        // Slot numbers only grow, so the first one past the end finishes the list, while a
        // negative one may be followed by valid ones. The 64-bit sum cannot overflow.
        if (slot >= slots.Size()) break;
        if (slot < 0) continue;
        font.Printf(dst, x + 16, rowY, "%d", static_cast<int32_t>(slot + 1));
        slots[slot].Draw(dst, x + 64, rowY);
    }
}
