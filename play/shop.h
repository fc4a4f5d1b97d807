#pragma once
// The shop: buying from a goods list and selling from the item bag, with the
// quantity chosen by the direction keys. The camp runs one on the game
// thread; the stage's shop command runs one on the event thread over the
// stage's map.
//
// Where the shop stands is its site, given by the owner: what is drawn
// behind it, where its sounds go (on the event thread they must be posted to
// the game thread, which alone touches the sound layer) and whether cancel
// in its menu leaves (the camp) or only "でる" does (the stage).
//
// The shop shares MenuCursor with its owner: it moves the entry the owner
// pushed for it, pushes its own entries above it and leaves with that entry
// on top again.

#include <cstdint>
#include <functional>

#include "data/item_slots.h"

struct ShopSite {
    std::function<void()> drawBackdrop;      // null: the screen cleared with colour 16
    std::function<void(int32_t)> playSound;  // null: no sound
    bool bCancelLeaves = false;
};

// The camp's: the cleared screen, sounds played at once, cancel leaves.
ShopSite CampShopSite();
// The stage's: the running stage's map and units, sounds posted to the event
// thread's requests ({kRequestSound, n, 0}), only "でる" leaves.
ShopSite StageShopSite();

class Shop {
public:
    enum Step : int32_t {
        STEP_START = 0,
        STEP_MENU = 1,
        STEP_GOODS = 2,
        STEP_BUY = 3,
        STEP_STOCK = 4,
        STEP_SELL = 5,
    };

    Shop() = default;
    explicit Shop(ShopSite site) : m_Site(std::move(site)) {}

    void SetSite(ShopSite site) { m_Site = std::move(site); }
    // A copy of goods is what is on sale (their counts are not used); the
    // shop starts again at its menu.
    void SetGoods(const ItemSlotList& goods);
    // One frame; 1 when the shop has been left (it is at its start again).
    int32_t Run();

    int32_t GetStep() const { return m_nStep; }
    int32_t GetQuantity() const { return m_nQuantity; }
    const ItemSlotList& Goods() const { return m_vecGoods; }

    static constexpr int32_t kListX = 192, kListY = 64;
    static constexpr int32_t kMaxRows = 15;

private:
    int32_t RunMenu();
    void RunGoods();
    void RunBuy();
    void RunStock();
    void RunSell();
    // Buying and selling are the same two steps over their own list: the
    // list, where an entry that canTrade lets through opens the quantity
    // (step trade), and the quantity, where decide makes the trade and
    // leaves, as cancel does, back to the list (step list). price is of one.
    void RunList(int32_t total, bool (*canTrade)(const ItemSlot& entry), Step trade);
    void StepQuantity();
    void RunQuantity(const std::function<bool()>& trade, Step list, const char* format,
                     int32_t price);

    void PlaySe(int32_t n) const;
    // The entry under the list cursor: of the goods while buying, of the bag
    // while selling.
    const ItemSlot& Selected() const;
    int32_t SelectedItem() const { return Selected().m_nItem; }
    // Places below the list, by the list's rows.
    int32_t BelowList(int32_t offset) const { return kListY + 16 * m_nRows + offset; }

    void DrawBackground() const;
    // The goods while buying, the bag while selling.
    void DrawList() const;
    void DrawDescription() const;
    void DrawMoney() const;
    void DrawHeldCount() const;
    void DrawQuantity(const char* format, int32_t total) const;
    void DrawCursor() const;
    void DrawChosenTag() const;

    ShopSite m_Site;
    int32_t m_nStep = STEP_START;
    int32_t m_nListTop = 0;
    int32_t m_nRows = 0;
    ItemSlotList m_vecGoods;
    int32_t m_nSelected = 0;  // index into the goods or the bag
    int32_t m_nQuantity = 0;
};
