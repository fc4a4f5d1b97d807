/*
 * Runs the shop as a state machine that takes one step per call of Run. The menu leads to one of
 * two lists, a list to its quantity, and the quantity back to its list. RunList and RunQuantity do
 * the work for both buying and selling; the small step methods hand them the list size, test,
 * trade and text that differ. Each step that goes deeper pushes a MenuCursor entry and each return
 * pops one, so pushes and pops must stay paired with the changes of m_nStep. A frame that changes
 * step mostly returns before drawing, and the next call draws the new step.
 */
#include "play/shop.h"

#include <algorithm>

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"
#include "engine/input/globals.h"
#include "engine/util/thread.h"
#include "platform/sjis.h"
#include "play/list_window.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/shop_rules.h"
#include "play/stage_link.h"
#include "play/value_keys.h"

namespace {

using namespace menu_keys;

constexpr int32_t SURF_ACCESSORY = 6;
constexpr int32_t kCentred = 10000;
constexpr int32_t kMenuX = 296, kMenuY = 272, kMenuRows = 3;
constexpr int32_t kInfoX = 240;

// Stands in for an entry when the selection lies outside its list, as with an empty bag. It is
// static because Selected returns a reference, which must outlive the call.
const ItemSlot& EmptySlot() {
    static const ItemSlot empty;
    return empty;
}

}  // namespace

ShopSite CampShopSite() {
    ShopSite site;
    site.drawBackdrop = [] { DDClear(BackBuffer, 16); };
    site.playSound = [](int32_t n) { ::PlaySe(n); };
    site.bCancelLeaves = true;
    return site;
}

ShopSite StageShopSite() {
    ShopSite site;
    site.drawBackdrop = [] {
        // The stage is looked up at each draw rather than captured, so the site holds no pointer
        // to a scene that may be deleted.
        if (StageLink* stage = SceneMgr.RunningStage()) {
            stage->DrawMap();
            stage->DrawUnits();
        } else {
            DDClear(BackBuffer, 16);
        }
    };
    site.playSound = [](int32_t n) {
        SceneMgr.Host().EventThread().PostRequest(kRequestSound, n, 0);
    };
    site.bCancelLeaves = false;
    return site;
}

// Going back to STEP_START matters as much as the copy: m_nSelected and m_nListTop may still
// belong to the former goods, and the way through the menu sets them anew.
void Shop::SetGoods(const ItemSlotList& goods) {
    m_vecGoods = goods;
    m_nStep = STEP_START;
}

void Shop::PlaySe(int32_t n) const {
    if (m_Site.playSound) m_Site.playSound(n);
}

const ItemSlot& Shop::Selected() const {
    // Relies on the order of Step: STEP_STOCK (4) and STEP_SELL (5) read the bag, the steps below
    // them the goods. A new step has to keep to that split, which DrawList uses too.
    const ItemSlotList& list = m_nStep >= STEP_STOCK ? Play.m_vecItemBag : m_vecGoods;
    return list.InRange(m_nSelected) ? list[m_nSelected] : EmptySlot();
}

int32_t Shop::Run() {
    switch (m_nStep) {
        case STEP_START:
            // The start step runs the menu in the same call, so no frame passes without a picture.
            m_nStep = STEP_MENU;
            return RunMenu();
        case STEP_MENU:
            return RunMenu();
        case STEP_GOODS:
            RunGoods();
            break;
        case STEP_BUY:
            RunBuy();
            break;
        case STEP_STOCK:
            RunStock();
            break;
        case STEP_SELL:
            RunSell();
            break;
        default:
            m_nStep = STEP_START;
            break;
    }
    return 0;
}

int32_t Shop::RunMenu() {
    const PadState& pad = Pad();
    // The cursor moves before the decide key is read, so a frame with both keys acts on the row
    // just reached.
    MenuCursor.MoveGrid(pad.m_wDirection, kMenuX, kMenuY, 0, 16, 1, kMenuRows);
    if (pad.m_wDirection & (PAD_UP | PAD_DOWN)) PlaySe(SE_CURSOR);
    if (Decided()) {
        switch (MenuCursor.Current().m_nRow) {
            case 0:
                // With nothing on sale the list is never opened; the break leaves only the switch,
                // so the menu is still drawn this frame.
                if (m_vecGoods.empty()) {
                    PlaySe(SE_REFUSE);
                    break;
                }
                PlaySe(SE_DECIDE);
                // A list is entered from its top, since the goods and the bag share m_nListTop and
                // the other one may have been scrolled.
                m_nListTop = 0;
                MenuCursor.Push(false);
                m_nStep = STEP_GOODS;
                return 0;
            case 1:
                PlaySe(SE_DECIDE);
                m_nListTop = 0;
                MenuCursor.Push(false);
                m_nStep = STEP_STOCK;
                return 0;
            default:
                PlaySe(SE_DECIDE);
                // Both ways out set STEP_START, so the next Run opens the menu again. The owner's
                // cursor entry is left for the owner to pop.
                m_nStep = STEP_START;
                return 1;
        }
    } else if (Cancelled() && m_Site.bCancelLeaves) {
        PlaySe(SE_CANCEL);
        m_nStep = STEP_START;
        return 1;
    }
    DrawBackground();
    Fonts[0].DrawStringInFrame(BackBuffer, kCentred, kMenuY, 0, 0, sjis::SJ("かう\nうる\nでる"),
                               16);
    DrawCursor();
    return 0;
}

void Shop::RunGoods() {
    // An entry without an item would charge for nothing.
    RunList(m_vecGoods.Size(), &CanBuyEntry, STEP_BUY);
}

void Shop::RunBuy() {
    const int32_t item = SelectedItem();
    const int32_t price = vecItem[item].m_nPrice;
    StepQuantity();
    // Limited on every frame, after the keys and before the trade, so decide can only act on a
    // quantity that fits. With 250 money, a price of 100 and room for 10, stepping from 2 to 3
    // falls back to 2. It may become 0, which BuyItem refuses.
    m_nQuantity = LimitBuyQuantity(m_nQuantity, BagRoom(item), price, Play.m_nMoney);
    // The lambda captures locals by reference, which holds because RunQuantity calls it before
    // returning and does not keep it.
    RunQuantity([&] { return BuyItem(item, m_nQuantity); }, STEP_GOODS, "いくつかう？\n %2dコ %6dS",
                price);
}

void Shop::RunStock() { RunList(Play.m_vecItemBag.Size(), &CanSellEntry, STEP_SELL); }

void Shop::RunSell() {
    const int32_t item = SelectedItem();
    StepQuantity();
    // The held count is read afresh each frame and the lower limit is 1, so stepping down cannot
    // reach 0 while the item is held.
    m_nQuantity = LimitSellQuantity(m_nQuantity, Play.GetItemCount(item));
    RunQuantity([&] { return SellItem(item, m_nQuantity); }, STEP_STOCK,
                "いくつうる？\n %2dコ %6dS", vecItem[item].GetSellPrice());
}

void Shop::RunList(int32_t total, bool (*canTrade)(const ItemSlot& entry), Step trade) {
    // Rows on screen, not entries: 20 entries give 15 rows and 4 give 4. BelowList uses m_nRows to
    // place the windows under the list, so it is set before anything is drawn.
    m_nRows = std::min(total, kMaxRows);
    const int32_t row = MoveListWindow(m_nListTop, kListX, kListY, m_nRows, total);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    // Has to be stored before the decide key is handled, because canTrade is asked about
    // Selected(), which reads it.
    m_nSelected = row;
    if (Decided()) {
        if (canTrade(Selected())) {
            m_nQuantity = 1;
            PlaySe(SE_DECIDE);
            MenuCursor.Push(false);
            m_nStep = trade;
            return;
        }
        // A refused entry falls through to the drawing and the list stays open.
        PlaySe(SE_REFUSE);
    } else if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nStep = STEP_MENU;
        return;
    }
    DrawBackground();
    DrawList();
    DrawDescription();
    DrawMoney();
    DrawHeldCount();
    DrawCursor();
}

void Shop::StepQuantity() {
    if (FirstValueKey(Pad().m_wDirection)) PlaySe(SE_CURSOR);
    // Adds the step without any limit; the caller must apply its own limit before the quantity is
    // used or drawn.
    m_nQuantity += ValueKeyDelta(Pad().m_wDirection);
}

void Shop::RunQuantity(const std::function<bool()>& trade, Step list, const char* format,
                       int32_t price) {
    if (Decided()) {
        if (trade()) {
            PlaySe(SE_TRADE);
            MenuCursor.Pop(1);
            m_nStep = list;
            // Returns without drawing because a sale may have shortened the bag, while m_nRows,
            // m_nListTop and m_nSelected still describe it as it was. RunList brings them up to
            // date on the next frame.
            return;
        }
        PlaySe(SE_REFUSE);
    } else if (Cancelled()) {
        PlaySe(SE_CANCEL);
        MenuCursor.Pop(1);
        m_nStep = list;
        return;
    }
    CursorEntry& cursor = MenuCursor.Current();
    cursor.m_nX = kInfoX;
    // Puts the quantity's own cursor entry 16 below the top of its window: with 5 rows, 64 + 80 +
    // 96 + 16 = 256. The list's entry beneath it keeps its place, which DrawChosenTag marks.
    cursor.m_nY = BelowList(96) + 16;
    DrawBackground();
    DrawList();
    DrawDescription();
    DrawMoney();
    DrawHeldCount();
    DrawQuantity(format, TotalPrice(price, m_nQuantity));
    DrawChosenTag();
    DrawCursor();
}

// --- drawing -----------------------------------------------------------------

void Shop::DrawBackground() const {
    if (m_Site.drawBackdrop)
        m_Site.drawBackdrop();
    else
        DDClear(BackBuffer, 16);
}

void Shop::DrawList() const {
    if (m_nStep >= STEP_STOCK)
        DrawItemWindow(BackBuffer, kListX, kListY, Play.m_vecItemBag, m_nListTop, m_nRows, true,
                       ITEM_PRICE_SELL, nullptr, nullptr);
    else
        DrawItemWindow(BackBuffer, kListX, kListY, m_vecGoods, m_nListTop, m_nRows, false,
                       ITEM_PRICE_BUY, sjis::SJ("    しょうひん").c_str(), nullptr);
}

void Shop::DrawDescription() const {
    vecItem[SelectedItem()].DrawDescription(BackBuffer, 16, BelowList(36));
}

void Shop::DrawMoney() const {
    Fonts[0].PrintfInFrame(BackBuffer, kInfoX, BelowList(56), 0, 0, "%dS", Play.m_nMoney);
}

void Shop::DrawHeldCount() const {
    Fonts[0].PrintfInFrame(BackBuffer, kInfoX, BelowList(76), 0, 0,
                           sjis::SJ("%dコもっています").c_str(), Play.GetItemCount(SelectedItem()));
}

void Shop::DrawQuantity(const char* format, int32_t total) const {
    // The converted format is a temporary that lives until the end of this statement, long enough
    // for the call. Each format must take two integers, the quantity first and then the total.
    Fonts[0].PrintfInFrame(BackBuffer, kInfoX, BelowList(96), 0, 0, sjis::SJ(format).c_str(),
                           m_nQuantity, total);
}

void Shop::DrawCursor() const {
    const CursorEntry& c = MenuCursor.Current();
    DDBlt(BackBuffer, c.m_nX, c.m_nY, 16, 16, Surfaces.At(SURF_ACCESSORY), 64, 0, 1);
}

void Shop::DrawChosenTag() const {
    // Previous() is the list's entry while a quantity is being chosen, so the tag stays on the
    // chosen row.
    if (const CursorEntry* chosen = MenuCursor.Previous())
        DDBlt(BackBuffer, chosen->m_nX, chosen->m_nY, 16, 16, Surfaces.At(SURF_ACCESSORY), 80, 0,
              1);
}
