/*
 * Holds the arithmetic and the deals behind the shop, without drawing or input. The limit
 * functions are pure and are meant to run before a deal; BuyItem and SellItem then change the bag
 * first and the money only once the bag has agreed.
 */
#include "play/shop_rules.h"

#include <algorithm>
#include <limits>

#include "data/globals.h"
#include "play/money.h"

namespace {

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool CanBuyEntry(const ItemSlot& entry) { return entry.m_nItem != 0; }

bool CanSellEntry(const ItemSlot& entry) {
    // The use test comes first, so the item table is not indexed for an unused entry.
    return entry.IsUsed() && vecItem[entry.m_nItem].m_nPrice != 0;
}

int32_t BagRoom(int32_t item) {
    return ClampToInt32(int64_t{vecItem[item].m_nStackMax} - Play.GetItemCount(item));
}

int32_t LimitBuyQuantity(int32_t quantity, int32_t room, int32_t price, int32_t money) {
    quantity = std::max(std::min(quantity, room), 0);
    // The price test also guards the division. Quantity 5 at 300 with 1000 money: 1000 < 1500, so
    // it becomes 1000 / 300 = 3.
    if (price != 0 && int64_t{money} < int64_t{price} * quantity)
        quantity = std::clamp(money / price, 0, std::max(room, 0));
    return quantity;
}

int32_t LimitSellQuantity(int32_t quantity, int32_t held) {
    // With 4 held, 7 becomes 4 and 0 becomes 1; with none held the outer limit gives 0.
    return std::max(std::min(std::max(quantity, 1), held), 0);
}

int32_t TotalPrice(int32_t price, int32_t quantity) {
    return ClampToInt32(int64_t{price} * quantity);
}

bool BuyItem(int32_t item, int32_t quantity) {
    // Money is not checked here, so the caller limits the quantity first.
    if (quantity < 1 || !Play.AddItem(item, quantity)) return false;
    AddMoney(-int64_t{vecItem[item].m_nPrice} * quantity);
    return true;
}

bool SellItem(int32_t item, int32_t quantity) {
    if (quantity < 1 || quantity > Play.GetItemCount(item)) return false;
    if (!Play.AddItem(item, -quantity)) return false;
    AddMoney(int64_t{vecItem[item].GetSellPrice()} * quantity);
    return true;
}
