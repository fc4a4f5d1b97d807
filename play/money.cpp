/*
 * Adds through AddClamp: 999990 plus 50 gives 999999.
 */
#include "play/money.h"

#include "data/globals.h"
#include "play/command_effects.h"

int32_t AddMoney(int64_t amount) { return AddClamp(Play.m_nMoney, amount, 0, MONEY_MAX); }
