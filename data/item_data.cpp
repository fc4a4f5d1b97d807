/*
 * Sets up, lays out and checks an item record, and works out its selling price. The limits and the
 * sell rate come from the global SysData, whose lists must be filled before Validate runs: against
 * an empty list every number becomes 0.
 */
#include "data/item_data.h"

#include "data/globals.h"
#include "engine/util/game_math.h"

ItemData::ItemData() {
    Clear();
    Validate();
    // Both defaults are set after Clear, so that it cannot wipe them.
    m_nStackMax = 99;
    m_nHit = 100;
}

void ItemData::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nReserved1", &m_nReserved1);
    L.AddInts("m_nIndex", &m_nIndex);
    L.AddInts("m_nPrice", &m_nPrice);
    if (v >= 99) L.AddInts("m_nStackMax", &m_nStackMax);
    L.AddInts("m_nCategory", &m_nCategory);
    L.AddInts("m_nKind", &m_nKind);
    L.AddInts("m_nAttribute", &m_nAttribute);
    if (v >= 82) L.AddInts("m_bPercent", &m_bPercent);
    L.AddInts("m_nValue", m_nValue, 9);
    L.AddInts("m_nHit", &m_nHit);
    L.AddInts("m_nCritical", &m_nCritical);
    L.AddInts("m_nReserved12", &m_nReserved12);
    L.AddInts("m_nReserved13", &m_nReserved13);
    L.AddInts("m_nEffectCell", &m_nEffectCell);
    L.AddInts("m_nEffectColour", &m_nEffectColour);
    L.AddInts("m_nReserved16", &m_nReserved16);
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strDescription", &m_strDescription);
    L.AddStrings("m_strSound", &m_strSound);
    L.AddStrings("m_strReserved", &m_strReserved);
}

void ItemData::Validate() {
    // The unsigned comparison catches negative numbers too: with 4 categories, 3 stays while 4 and
    // -1 become 0.
    if (static_cast<uint32_t>(m_nCategory) >= SysData.m_vecItemCategory.size()) m_nCategory = 0;
    if (static_cast<uint32_t>(m_nAttribute) >= SysData.m_vecAttribute.size()) m_nAttribute = 0;
}

int32_t ItemData::GetTargetSide(int32_t side) const { return side == 1 ? 1 : 0; }

// At a rate of 50 percent, a price of 25 gives 12.5 and so sells for 13.
int32_t ItemData::GetSellPrice() const { return PercentOf(SysData.m_nSellRate, m_nPrice); }

