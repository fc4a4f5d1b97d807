// Item lines, the item window and item descriptions.
#include "data/draw_sheets.h"
#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/font.h"
#include "engine/util/text.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kDescriptionWidth = 608;

}  // namespace

void ItemData::Draw(SurfaceData& dst, int32_t x, int32_t y, int32_t priceMode) const {
    if (m_nIndex == 0) return;
    // The index relies on Validate, which sets a category outside the list to 0.
    DrawSymbolIcon(dst, x, y, SysData.m_vecItemCategory[m_nCategory].m_nIcon);
    Font& font = Fonts[0];
    // The name is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    font.Printf(dst, x + 16, y, "%s", m_strName.c_str());
    if (priceMode == ITEM_PRICE_BUY)
        font.Printf(dst, x + 160, y, "%6dS", m_nPrice);
    else if (priceMode == ITEM_PRICE_SELL)
        font.Printf(dst, x + 160, y, "%6dS", GetSellPrice());
}

void ItemData::DrawInWindow(SurfaceData& dst, int32_t x, int32_t y) const {
    if (m_nIndex == 0) return;
    // A count of 4 characters gives 80 pixels; the extra 16 make room for the icon that Draw puts
    // before the name.
    Fonts[0].DrawFrame(dst, x, y, (CountTextChars(m_strName) + 1) * 16, 16);
    Draw(dst, x, y, ITEM_PRICE_NONE);
}

void ItemData::DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const {
    if (m_nIndex == 0) return;
    Font& font = Fonts[0];
    font.DrawFrame(dst, x, y, kDescriptionWidth, 16);
    font.Printf(dst, x, y, "%s", m_strDescription.c_str());
}

void ItemSlot::Draw(SurfaceData& dst, int32_t x, int32_t y, bool bShowCount,
                    int32_t priceMode) const {
    // Leaves before vecItem is indexed, so an empty slot draws neither a name nor a count.
    if (!IsUsed()) return;
    vecItem[m_nItem].Draw(dst, x, y, priceMode);
    if (bShowCount)
        Fonts[0].Printf(dst, x + (priceMode != ITEM_PRICE_NONE ? 288 : 160), y, "%2d", m_nCount);
}

void ItemSlot::DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const {
    // Unlike Draw this does not ask IsUsed, so an item whose count is 0 still shows its
    // description.
    vecItem[m_nItem].DrawDescription(dst, x, y);
}

void DrawItemWindow(SurfaceData& dst, int32_t x, int32_t y, const ItemSlotList& list, int32_t first,
                    int32_t rows, bool bShowCount, int32_t priceMode, const char* title,
                    const char* emptyText) {
    // Slots are drawn 16 pixels in, so with prices the count starts at 304 of 336 pixels and
    // without them at 176 of 208, leaving 32 for it either way.
    const int32_t width = (priceMode != ITEM_PRICE_NONE ? 288 : 160) + (bShowCount ? 48 : 0);
    Font& font = Fonts[0];
    font.DrawFrame(dst, x, y, width, (rows + 1) * 16);
    DDFillRect(dst, x, y + 15, width, 1, PAL_TITLE_LINE);
    font.DrawString(dst, x, y, title ? title : sjis::SJ("    もちもの").c_str());
    for (int32_t i = 0; i < rows; ++i) {
        // A list scrolled before its start shows empty rows, not an index
        // error.
        const int64_t index = int64_t{first} + i;
        // The 64-bit sum cannot overflow. Past the end no later row can match, so the loop stops;
        // before the start one still may, so it goes on. With first at -2, the third row shows
        // slot 0.
        if (index >= list.Size()) break;
        if (index < 0) continue;
        const int32_t rowY = y + 16 + 16 * i;
        const ItemSlot& slot = list[index];
        if (slot.IsUsed())
            slot.Draw(dst, x + 16, rowY, bShowCount, priceMode);
        else if (emptyText)
            font.Printf(dst, x, rowY, " %s", emptyText);
    }
}
