#pragma once
// The save file of one slot: the data version word, the progress record
// (Play's stream with its lists), a 32-bit count of party slots (64) and each
// slot's party-member stream in pool order, free slots included. No other
// header, no checksum.
//
// Writing runs the writers' repairs on the live objects (the progress is
// normalised, every member validated, so HP and SP become their maxima).
// Reading goes into copies of the progress and of the pool, and both are
// committed only when the whole file read: a damaged or truncated save
// changes nothing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/friend_unit.h"
#include "data/play_data.h"

constexpr int32_t SAVE_SLOTS = 99;

// The decimal text of nValue with at least nMinDigits digits (fewer: as many
// as it takes), leading zeros blanked unless bKeepZeros (a single "0" stays),
// and a sign in front: '-' for a negative value, '+' for the others when
// bPlus is set.
void IntToString(std::string& out, int32_t nValue, int32_t nMinDigits, int32_t bKeepZeros,
                 int32_t bPlus);

// "user_data\SaveData01.dat" for slot 0 up to "user_data\SaveData99.dat" for
// slot 98.
std::string MakeSaveFileName(int32_t slot);

// The whole file image of a game.
std::vector<uint8_t> SaveGameToBytes(PlayData& play, CheckedVector<FriendUnit>& pool);

// The party part: the stored count n, then n members. The pool keeps 64
// slots whatever n is: the first 64 members are read in place (members an
// older file lacks keep their values from before), surplus members are read
// and dropped, and slots beyond a shorter list become free. storedCount, when
// given, receives n.
bool ReadPartyPool(RecordReader& r, CheckedVector<FriendUnit>& pool,
                   uint32_t* storedCount = nullptr);

// Reads a whole save image into play and pool, or, on failure, changes
// neither and says in error where the file broke.
bool LoadGameFromBytes(std::span<const uint8_t> bytes, PlayData& play,
                       CheckedVector<FriendUnit>& pool, std::string* error = nullptr,
                       uint32_t* storedPartyCount = nullptr);
