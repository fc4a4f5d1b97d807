#include "data/play_data.h"

#include "data/globals.h"
#include "engine/util/game_math.h"

PlayData::PlayData() {
    Clear();
    m_vecSpare64.assign(PLAY_SPARE_INTS, 0);
    m_vecFlag.assign(PLAY_FLAGS, 0);
    m_vecFlag[0] = 1;
    m_vecVar.assign(PLAY_VARIABLES, 0);
    m_bLandInfo = 1;
}

void PlayData::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nMoney", &m_nMoney);
    L.AddInts("m_nScout", &m_nScout);
    L.AddInts("m_nWorldX", &m_nWorldX);
    L.AddInts("m_nWorldY", &m_nWorldY);
    L.AddInts("m_nClearFlag", &m_nClearFlag);
    if (v >= 85) L.AddInts("m_lpLink", &m_LinkSlot.m_nStored);
    L.AddInts("m_nCycle", &m_nCycle);
    if (v >= 324) {
        L.AddInts("m_nDirection", &m_nDirection);
        L.AddInts("m_bRetreated", &m_bRetreated);
        L.AddInts("m_nPrevX", &m_nPrevX);
        L.AddInts("m_nPrevY", &m_nPrevY);
    }
    if (v >= 100) L.AddInts("m_bLandInfo", &m_bLandInfo);
    L.AddInts("m_nSaveCursor", &m_nSaveCursor);
    L.AddInts("m_nDifficulty", &m_nDifficulty);
    if (v >= 77) L.AddStrings("m_strBgm", m_strBgm, BGMNAME_SLOTS);
    L.AddRecordList("m_vecItemBag", m_vecItemBag);
    // Older saves have no goods: the goods stay as they were.
    if (v >= 103) L.AddRecordList("m_vecShopGoods", m_vecShopGoods);
    L.AddRecordList("m_vecHire", m_vecHire);
    L.AddRecordList("m_vecFallen", m_vecFallen);
    L.AddIntList("m_vecSpare64", m_vecSpare64);
    L.AddIntList("m_vecFlag", m_vecFlag);
    L.AddIntList("m_vecVar", m_vecVar);
}

void PlayData::Reset() {
    Clear();
    m_vecSpare64.resize(PLAY_SPARE_INTS, 0);
    m_vecFlag.resize(PLAY_FLAGS, 0);
    m_vecVar.resize(PLAY_VARIABLES, 0);
    m_vecFlag[0] = 1;
    m_bLandInfo = 1;
}

void PlayData::BringIntListsToSize() {
    // A damaged save may hold shorter lists, which every flag or variable
    // reference would then run past. Longer ones keep their surplus.
    if (m_vecSpare64.size() < PLAY_SPARE_INTS) m_vecSpare64.resize(PLAY_SPARE_INTS, 0);
    if (m_vecVar.size() < PLAY_VARIABLES) m_vecVar.resize(PLAY_VARIABLES, 0);
    if (m_vecFlag.size() < PLAY_FLAGS) {
        m_vecFlag.resize(PLAY_FLAGS, 0);
        m_vecFlag[0] = 1;
    }
}

void PlayData::UpgradeOldFile(int nVersion) {
    if (nVersion < 324) {
        m_nDirection = 0;
        m_bRetreated = 0;
        m_nPrevX = 0;
        m_nPrevY = 0;
    }
    if (nVersion < 421) m_vecFlag[0] = 1;
}

void PlayData::AfterRead(RecordReader& r, const RecordContext*) {
    m_nLinkPlace = NO_WORLD_LINK;
    m_nLinkIndex = NO_WORLD_LINK;
    BringIntListsToSize();
    UpgradeOldFile(r.Version());
    // Normalize sizes the item bag by the item table, whatever this file holds.
    r.ChargeResize(m_vecItemBag.size(), vecItem.size(), sizeof(ItemSlot), "m_vecItemBag");
}

void PlayData::Repair(const RecordContext*) {
    Normalize();
    m_LinkSlot.m_nStored = 0;
}

void PlayData::Normalize() { Normalize(CurrentWorldArea(), vecItem.Size()); }

void PlayData::Normalize(const WorldArea& world, int32_t itemCount) {
    // Only the upper bounds are tested: a negative position stays.
    if (m_nWorldX >= world.m_nWidth) m_nWorldX = world.m_nStartX;
    if (m_nWorldY >= world.m_nHeight) m_nWorldY = world.m_nStartY;
    size_t items = itemCount > 0 ? static_cast<size_t>(itemCount) : 0;
    m_vecItemBag.resize(items, ItemSlot{});
    if (m_vecShopGoods.size() > items) m_vecShopGoods.resize(items);
    // A save from before a game update that removed items may name them;
    // such slots are taken as free instead of failing the index test later.
    for (ItemSlotList* list : {&m_vecItemBag, &m_vecShopGoods})
        for (ItemSlot& slot : *list)
            if (static_cast<uint32_t>(slot.m_nItem) >= items) slot = ItemSlot{};
}

void PlayData::StartNextCycle() { StartNextCycle(CurrentWorldArea()); }

void PlayData::StartNextCycle(const WorldArea& world) {
    m_nCycle = wrap::Add(m_nCycle, 1);
    for (int32_t& flag : m_vecFlag) flag = 0;
    m_vecFlag[0] = 1;
    m_nWorldX = world.m_nStartX;
    m_nWorldY = world.m_nStartY;
}

void PlayData::SetBgmNames(const std::string names[BGMNAME_SLOTS]) {
    for (int i = 0; i < BGMNAME_SLOTS; ++i) m_strBgm[i] = names[i];
}

void PlayData::SetBgmName(int32_t index, const std::string& name) {
    if (index < 0 || index >= BGMNAME_SLOTS) return;
    m_strBgm[index] = name;
}
