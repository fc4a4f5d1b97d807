#pragma once
// The rules of buying and selling, apart from the shop's screens: how far a
// quantity may go, what it costs, and the deal itself on the item bag and
// the money of Play.
//
// Prices times quantities are taken in 64 bits: a hand-made price near the
// int32 limit must not wrap into a gift.

#include <cstdint>

struct ItemSlot;

// A goods entry can be offered for a quantity only when it names an item.
bool CanBuyEntry(const ItemSlot& entry);
// A bag entry can be sold when it holds the item at least once and the item
// has a price.
bool CanSellEntry(const ItemSlot& entry);

// How many more of item the bag takes: its stack limit minus what is held.
// Negative when hand-made data holds more than the limit.
int32_t BagRoom(int32_t item);

// The buy quantity held within 0..room (0 when room is negative), then, for
// an item with a price, cut to what money pays for.
int32_t LimitBuyQuantity(int32_t quantity, int32_t room, int32_t price, int32_t money);
// The sell quantity held within 1..held, and never below 0.
int32_t LimitSellQuantity(int32_t quantity, int32_t held);
// price x quantity, clamped into the int32 range (what the window shows).
int32_t TotalPrice(int32_t price, int32_t quantity);

// quantity of item into the bag for price x quantity. False, with nothing
// changed, for a quantity below 1 or when the bag does not take the item.
bool BuyItem(int32_t item, int32_t quantity);
// quantity of item out of the bag for its sell price x quantity. False, with
// nothing changed, for a quantity below 1 or more than the bag holds.
bool SellItem(int32_t item, int32_t quantity);
