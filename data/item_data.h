#pragma once
// One item (Item.dat).

#include <string>

#include "data/record.h"

struct SurfaceData;

enum ItemKind {
    ITEM_MEDICINE = 0,
    ITEM_WEAPON = 1,
    ITEM_ARMOUR = 2,    // other equipment: the armour slot
    ITEM_TREASURE = 3,  // only held, bought and sold
};

// What an item line shows after the name.
enum ItemPriceMode {
    ITEM_PRICE_NONE = 0,
    ITEM_PRICE_BUY = 1,   // the price
    ITEM_PRICE_SELL = 2,  // what the shop pays
};

class ItemData : public Record<ItemData> {
public:
    ItemData();

    void RegisterMembers(Layout& L, int nVersion) override;

    // Category and attribute numbers outside the system data's lists become 0.
    void Validate();
    // An item always acts on its user's side (0 party, 1 enemy).
    int32_t GetTargetSide(int32_t side) const;
    // What the shop pays for one: the system data's sell rate in percent of
    // the price, to the nearest unit, halves away from zero.
    int32_t GetSellPrice() const;

    // --- drawing in the first font (item_draw.cpp); record 0 draws nothing ---

    // The category icon and the name, then the price by priceMode
    // (ItemPriceMode) 144 pixels after the name's start.
    void Draw(SurfaceData& dst, int32_t x, int32_t y, int32_t priceMode) const;
    // The line in a window one character wider than the name.
    void DrawInWindow(SurfaceData& dst, int32_t x, int32_t y) const;
    // The description in a window 608 pixels wide.
    void DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const;

    int32_t m_nReserved1 = 0;  // carried unchanged; not used by the player
    int32_t m_nIndex = 0;
    int32_t m_nPrice = 0;
    int32_t m_nStackMax = 0;  // most of the item one slot of a list holds
    int32_t m_nCategory = 0;
    int32_t m_nKind = 0;
    int32_t m_nAttribute = 0;
    int32_t m_bPercent = 0;
    // Medicine: what a use changes; equipment: HP and SP regained after a
    // battle and the bonuses to the seven other stats.
    int32_t m_nValue[9] = {};
    int32_t m_nHit = 0;
    int32_t m_nCritical = 0;
    int32_t m_nReserved12 = 0;
    int32_t m_nReserved13 = 0;
    int32_t m_nEffectCell = 0;
    int32_t m_nEffectColour = 0;
    int32_t m_nReserved16 = 0;  // the 16th block of current files; 0 in files with 15
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strSound;  // wave file played when the item acts in a battle
    std::string m_strReserved;

protected:
    void Repair(const RecordContext*) override { Validate(); }
};
