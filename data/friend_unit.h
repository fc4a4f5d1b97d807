#pragma once
// Party members, hire and fallen list entries and Friend.dat records.

#include "data/unit.h"

class FriendUnit : public Record<FriendUnit, Unit> {
public:
    // Class 1 and random name, growth and skills: a new unit is not a free
    // slot until its class is set to 0.
    FriendUnit();

    void RegisterMembers(Layout& L, int nVersion) override;
    void Reset() override;
    void DrawOnMap(SurfaceData& dst, int32_t x, int32_t y, int32_t flag) const override;

    // What releasing the unit from the party pays: 0 when it may not be
    // released, else the system data's base and per-level amounts.
    int32_t GetReleaseValue() const;

    int32_t m_nReserved1 = 0;  // carried unchanged; nothing reads them
    int32_t m_nReserved2 = 0;
    int32_t m_bStartInHireList = 0;  // listed for hire when a new game starts
    int32_t m_bStayListed = 0;       // stays in the hire list when hired
    int32_t m_bNoRelease = 0;        // may not be released from the party

private:
    void SetFriendDefaults();
};

// The records in use: those whose class is not 0.
int32_t CountUnitsInUse(const CheckedVector<FriendUnit>& list);
