/*
 * Searches, changes and filters lists of item slots. Kinds and stack limits are looked up in
 * vecItem by item number, so that table must be loaded and the numbers must be valid indexes into
 * it.
 */
#include "data/item_slots.h"

#include "data/globals.h"

int32_t FindItemSlot(const ItemSlotList& list, int32_t item) {
    for (int32_t i = 0; i < list.Size(); ++i)
        if (list[i].m_nItem == item) return i;
    return -1;
}

int32_t FindItemSlotByKind(const ItemSlotList& list, int32_t kind) {
    for (int32_t i = 0; i < list.Size(); ++i)
        if (vecItem[list[i].m_nItem].m_nKind == kind) return i;
    return 0;
}

int32_t CountItemInSlots(const ItemSlotList& list, int32_t item) {
    int32_t i = FindItemSlot(list, item);
    return i < 0 ? 0 : list[i].m_nCount;
}

namespace {

// The sum is taken wide, so a huge addition gives the limit rather than
// wrapping. A damaged limit of 0 or below is taken as it stands: counts
// clamp to it.
int32_t ClampedCount(int32_t count, int32_t delta, int32_t stackMax) {
    // With a limit of 99, 95 plus 10 gives 99; 3 less 5 gives 0.
    int64_t sum = static_cast<int64_t>(count) + delta;
    if (sum < 0) sum = 0;
    if (sum > stackMax) sum = stackMax;
    return static_cast<int32_t>(sum);
}

int32_t FindEmptySlot(const ItemSlotList& list) {
    for (int32_t i = 0; i < list.Size(); ++i)
        if (list[i].m_nItem == 0 && list[i].m_nCount == 0) return i;
    return -1;
}

}  // namespace

int32_t AddItemToSlots(ItemSlotList& list, int32_t item, int32_t delta) {
    if (item == 0) return 0;
    // Counts as success even when the list does not hold the item.
    if (delta == 0) return 1;
    int32_t i = FindItemSlot(list, item);
    // A new slot is taken only when the item has none, so a full stack does not spill into a
    // second one.
    if (delta > 0 && i < 0) {
        i = FindEmptySlot(list);
        if (i < 0) return 0;
        list[i].m_nItem = item;
        list[i].m_nCount = 0;
    }
    if (i < 0) return 0;
    ItemSlot& slot = list[i];
    slot.m_nCount = ClampedCount(slot.m_nCount, delta, vecItem[item].m_nStackMax);
    // A slot brought to 0 then holds item 0 and count 0, the pair FindEmptySlot looks for, so it
    // can be taken again.
    if (delta < 0 && slot.m_nCount <= 0) slot.m_nItem = 0;
    return 1;
}

void FilterItemSlots(const ItemSlotList& src, ItemSlotList& dst, int32_t kind, bool bAppendEmpty) {
    // Emptied before src is read, so the two must be different lists.
    dst.clear();
    for (const ItemSlot& slot : src)
        if (vecItem[slot.m_nItem].m_nKind == kind) dst.push_back(slot);
    if (bAppendEmpty) dst.push_back(ItemSlot{});
}
