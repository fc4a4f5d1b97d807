#pragma once
// The party's money: every change keeps it within 0..999999, whatever the
// amount (taken in 64 bits, so a huge price saturates instead of wrapping).

#include <cstdint>

constexpr int32_t MONEY_MAX = 999999;

// Play's money + amount, held within 0..MONEY_MAX; the new money.
int32_t AddMoney(int64_t amount);
