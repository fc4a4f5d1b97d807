/*
 * Extends the unit record with hire and release settings, and supplies a friend's starting state
 * and release pay. The constructor runs the same Reset as later callers, so both give the same
 * defaults.
 */
#include "data/friend_unit.h"

#include "data/globals.h"
#include "engine/util/game_math.h"

FriendUnit::FriendUnit() { FriendUnit::Reset(); }

void FriendUnit::RegisterMembers(Layout& L, int v) {
    Unit::RegisterMembers(L, v);
    L.AddInts("m_nReserved1", &m_nReserved1);
    L.AddInts("m_nReserved2", &m_nReserved2);
    L.AddInts("m_bStartInHireList", &m_bStartInHireList);
    L.AddInts("m_bStayListed", &m_bStayListed);
    if (v >= 76) L.AddInts("m_bNoRelease", &m_bNoRelease);
}

void FriendUnit::SetFriendDefaults() {
    m_bRandomName = 1;
    m_bRandomGrowth = 1;
    m_bRandomSkills = 1;
    m_bStartInHireList = 1;
    m_bStayListed = 1;
    m_nSide = SIDE_PARTY;
    m_bNoRelease = 0;
}

void FriendUnit::Reset() {
    Clear();
    Unit::Reset();
    Validate();
    // Comes last, so nothing the three calls above do can undo these defaults.
    SetFriendDefaults();
}

int32_t FriendUnit::GetReleaseValue() const {
    if (m_nClass == 0 || m_bNoRelease) return 0;
    // With a base of 100 and 20 per level, a level 5 unit pays 200.
    return wrap::Add(SysData.m_nReleaseBase, wrap::Mul(m_nLevel, SysData.m_nReleasePerLevel));
}

int32_t CountUnitsInUse(const CheckedVector<FriendUnit>& list) {
    int32_t n = 0;
    for (const auto& unit : list)
        if (unit.m_nClass != 0) ++n;
    return n;
}
