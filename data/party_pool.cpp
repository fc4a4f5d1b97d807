// The party pool and the two waiting lists of the progress: joining, hiring,
// falling and reviving. These only move records; the callers pay the costs.
// Hire and fallen entries are taken by index, since erasing an entry moves
// the later ones.
#include <algorithm>

#include "data/globals.h"
#include "data/play_data.h"

namespace {

// The first slot whose class is 0, or -1 when all 64 are in use.
int32_t FindFreePartySlot() {
    for (int32_t i = 0; i < vecParty.Size(); ++i)
        if (vecParty[i].m_nClass == 0) return i;
    return -1;
}

}  // namespace

int32_t PlayData::JoinParty(const FriendUnit& m) {
    int32_t slot = FindFreePartySlot();
    if (slot < 0) return 0;
    FriendUnit copy = m;
    copy.Generate();
    vecParty[slot] = std::move(copy);
    return 1;
}

int32_t PlayData::AddHireCandidate(const FriendUnit& m) {
    if (m.m_nClass == 0) return 0;
    FriendUnit copy = m;
    copy.Generate();
    m_vecHire.push_back(std::move(copy));
    return 1;
}

void PlayData::AddInitialHireCandidates() {
    for (const FriendUnit& record : vecFriend)
        if (record.m_bStartInHireList) AddHireCandidate(record);
}

int32_t PlayData::HireUnit(int32_t index) {
    if (!m_vecHire.InRange(index)) return 0;
    int32_t slot = FindFreePartySlot();
    if (slot < 0) return 0;
    // The hired unit is the one the list showed, so it is copied before the
    // entry is rebuilt.
    vecParty[slot] = m_vecHire[index];
    FriendUnit& entry = m_vecHire[index];
    if (!entry.m_bStayListed) {
        m_vecHire.erase(m_vecHire.begin() + index);
        return 1;
    }
    auto record = std::find_if(vecFriend.begin(), vecFriend.end(),
                               [&](const FriendUnit& f) { return f.m_nIndex == entry.m_nIndex; });
    if (record != vecFriend.end()) entry = *record;
    entry.Generate();
    return 1;
}

int32_t PlayData::AddFallenUnit(FriendUnit& m) {
    if (m.m_nClass == 0) return 0;
    m.UnequipAll();
    m.RestoreHpSp();
    m_vecFallen.push_back(m);
    return 1;
}

int32_t PlayData::ReviveUnit(int32_t index) {
    if (!m_vecFallen.InRange(index)) return 0;
    int32_t slot = FindFreePartySlot();
    if (slot < 0) return 0;
    vecParty[slot] = m_vecFallen[index];
    vecParty[slot].m_bFallen = 0;
    m_vecFallen.erase(m_vecFallen.begin() + index);
    return 1;
}

int32_t PlayData::FindItemOfKind(int32_t kind) const { return FindItemSlotByKind(m_vecItemBag, kind); }

int32_t PlayData::GetItemCount(int32_t item) const { return CountItemInSlots(m_vecItemBag, item); }

int32_t PlayData::AddItem(int32_t item, int32_t delta) { return AddItemToSlots(m_vecItemBag, item, delta); }

void PlayData::GetItemsOfKind(ItemSlotList& out, int32_t kind, bool bAppendEmpty) const {
    FilterItemSlots(m_vecItemBag, out, kind, bAppendEmpty);
}

int32_t PlayData::AddShopItem(int32_t item) {
    if (FindItemSlot(m_vecShopGoods, item) >= 0) return 0;
    m_vecShopGoods.push_back(ItemSlot{});
    return AddItemToSlots(m_vecShopGoods, item, SHOP_GOODS_COUNT);
}

void PlayData::SortShopItems() {
    std::stable_sort(m_vecShopGoods.begin(), m_vecShopGoods.end(),
                     [](const ItemSlot& a, const ItemSlot& b) { return a.m_nItem < b.m_nItem; });
}
