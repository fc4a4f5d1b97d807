#pragma once
// Operations on lists of item slots: the progress's item bag, the camp
// shop's goods, a stage shop's goods and the filtered lists the menus show.
//
// Three notions of "free" live side by side and callers rely on each:
// FindItemSlot(list, 0) matches item 0 whatever its count; an addition takes
// only a slot holding item 0 with count 0; drawing (ItemSlot::IsUsed) calls a
// slot empty unless it holds an item at least once. A free slot reads the
// kind of item record 0 wherever kinds are compared.

#include <cstdint>

#include "data/unit_parts.h"

using ItemSlotList = CheckedVector<ItemSlot>;

// The first slot holding item, or -1 (item 0: the first free slot).
int32_t FindItemSlot(const ItemSlotList& list, int32_t item);
// The first slot whose item is of kind; 0 when none, as for a match at 0.
int32_t FindItemSlotByKind(const ItemSlotList& list, int32_t kind);
// The count of the slot FindItemSlot finds; 0 when none.
int32_t CountItemInSlots(const ItemSlotList& list, int32_t item);
// Adds (delta > 0) to the item's slot or the first empty slot, or removes
// (delta < 0) from the item's slot, freeing it at 0. Counts stay within 0 and
// the item's stack limit; what lies beyond the limit is dropped. 0 when there
// is no slot to take or to remove from, or for item 0.
int32_t AddItemToSlots(ItemSlotList& list, int32_t item, int32_t delta);
// dst := the slots of src whose item is of kind, in order, and one empty
// slot after them when bAppendEmpty is set.
void FilterItemSlots(const ItemSlotList& src, ItemSlotList& dst, int32_t kind, bool bAppendEmpty);

// The framed item window of the menus (item_draw.cpp): a title row (title,
// or "    もちもの" when null) over rows lines of the list from slot first on,
// 160 pixels wide, 288 with prices, 48 more with counts. A slot not in use
// shows emptyText after a blank, or nothing when emptyText is null. Rows past
// either end of the list stay empty.
void DrawItemWindow(SurfaceData& dst, int32_t x, int32_t y, const ItemSlotList& list, int32_t first,
                    int32_t rows, bool bShowCount, int32_t priceMode, const char* title,
                    const char* emptyText);
