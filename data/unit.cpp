/*
 * Lays out a unit's stored members and fits a unit to the loaded class, item and skill tables.
 * After a read, AfterRead drops the held event and charges the reader for the growth tables, using
 * the same helpers by which Validate, called from Repair, sizes them. The smaller functions reset
 * a unit, refill its HP and SP, clear its map flags and keep a carried event of the global Stage
 * on the unit's cell.
 */
#include "data/unit.h"

#include "data/globals.h"

namespace {

// The class Validate gives a unit of class cls: a table holding only record
// 0 has no class 1 to fall back on.
int32_t ValidatedClass(int32_t cls) {
    // The cast turns a negative class into a huge number, so one comparison rejects both ends.
    if (static_cast<uint32_t>(cls) < vecClass.size()) return cls;
    return vecClass.size() > 1 ? 1 : 0;
}

// The highest level of a unit of a valid class.
int32_t ClassMaxLevel(int32_t cls) {
    int32_t level = vecClass[cls].m_nMaxLevel;
    if (level <= 0) level = 1;
    if (level > UNIT_LEVEL_LIMIT) level = UNIT_LEVEL_LIMIT;
    return level;
}

}  // namespace

// Qualified because no override of a derived class can run while the base is being built.
Unit::Unit() { Unit::Reset(); }

void Unit::RegisterMembers(Layout& L, int v) {
    L.ClearMembers();
    L.AddInts("m_nIndex", &m_nIndex);
    if (v >= 76) L.AddInts("m_bRandomName", &m_bRandomName);
    L.AddInts("m_nSide", &m_nSide);
    L.AddInts("m_bLeader", &m_bLeader);
    L.AddInts("m_nClass", &m_nClass);
    L.AddInts("m_nLevel", &m_nLevel);
    L.AddInts("m_nMaxLevel", &m_nMaxLevel);
    L.AddInts("m_nExp", &m_nExp);
    L.AddInts("m_nOwnBaseStat", m_nOwnBaseStat, 9);
    L.AddInts("m_nOwnMaxStat", m_nOwnMaxStat, 9);
    L.AddInts("m_nStartStat", m_nStartStat, 9);
    L.AddInts("m_nTargetStat", m_nTargetStat, 9);
    L.AddInts("m_nGrowthCarry", m_nGrowthCarry, 9);
    L.AddInts("m_bGrows", m_bGrows, 9);
    L.AddInts("m_bRandomGrowth", &m_bRandomGrowth);
    L.AddInts("m_bRandomSkills", &m_bRandomSkills);
    L.AddInts("m_bOnMap", &m_bOnMap);
    L.AddInts("m_bActed", &m_bActed);
    L.AddInts("m_bFallen", &m_bFallen);
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddInts("m_nGroup", &m_nGroup);
    if (v >= 72) L.AddInts("m_lpHeldEvent", &m_HeldEventSlot.m_nStored);
    L.AddInts("m_nAiDestX", &m_nAiDestX);
    L.AddInts("m_nAiDestY", &m_nAiDestY);
    L.AddStrings("m_strName", &m_strName);
    L.AddStrings("m_strComment", &m_strComment);
    L.AddRecords("m_Stat", m_Stat);
    L.AddRecord("m_Weapon", m_Weapon);
    L.AddRecord("m_Armour", m_Armour);
    L.AddIntLists("m_vecGrowth", m_vecGrowth);
    L.AddIntList("m_vecSkillPoints", m_vecSkillPoints);
    L.AddRecordList("m_vecSkill", m_vecSkill);
    L.AddRecordList("m_vecLearnable", m_vecLearnable);
}

void Unit::AfterRead(RecordReader& r, const RecordContext*) {
    // The index is valid only within a running stage, so none is taken from the file; the stored
    // slot lands in m_HeldEventSlot.
    m_nHeldEvent = NO_HELD_EVENT;
    ChargeGrowthTables(r);
}

void Unit::Repair(const RecordContext*) {
    Validate();
    m_HeldEventSlot.m_nStored = 0;
}

// Name, position, flags, EX and the growth tables are not touched here.
void Unit::Reset() {
    m_nClass = 1;
    m_nLevel = 1;
    for (int i = 0; i < 9; ++i) {
        m_Stat[i].Clear();
        m_Stat[i].m_nStat = i;
    }
    m_Weapon.Clear();
    m_Armour.Clear();
    m_vecSkillPoints.clear();
    m_vecSkill.clear();
    m_vecLearnable.clear();
}

void Unit::ValidateEquipment(ItemSlot& slot, int32_t kind) {
    // Item 0 is the empty slot and skips the kind check; an unknown item or one of the wrong kind
    // empties the slot.
    if (static_cast<uint32_t>(slot.m_nItem) >= vecItem.size())
        slot.m_nItem = 0;
    else if (slot.m_nItem != 0 && vecItem[slot.m_nItem].m_nKind != kind)
        slot.m_nItem = 0;
}

void Unit::Validate() {
    // Units built before the tables are loaded stay as they are.
    if (vecClass.empty()) return;
    // The order matters: the highest level is looked up by the repaired class, and the equipment
    // is checked before Recompute uses it.
    m_nClass = ValidatedClass(m_nClass);
    m_nMaxLevel = ClassMaxLevel(m_nClass);
    if (m_nLevel > m_nMaxLevel) m_nLevel = m_nMaxLevel;
    // For a class of 50 levels, a table of 30 entries gains 20 zeros and one of 60 loses its last
    // 10.
    for (auto& growth : m_vecGrowth) growth.resize(static_cast<size_t>(m_nMaxLevel), 0);
    ValidateEquipment(m_Weapon, ITEM_WEAPON);
    ValidateEquipment(m_Armour, ITEM_ARMOUR);
    Recompute();
    // A slot with an unknown skill becomes an empty one and stays in the list, so the other slots
    // keep their positions.
    for (auto& slot : m_vecSkill)
        if (static_cast<uint32_t>(slot.m_nSkill) >= vecSkill.size()) slot.m_nSkill = 0;
    for (auto& learnable : m_vecLearnable)
        if (static_cast<uint32_t>(learnable.m_nSkill) >= vecSkill.size()) learnable.m_nSkill = 0;
}

void Unit::RestoreHpSp() {
    m_Stat[STAT_HP].m_nValue = m_Stat[STAT_HP].m_nBase;
    m_Stat[STAT_SP].m_nValue = m_Stat[STAT_SP].m_nBase;
}

void Unit::ClearActionFlags() {
    m_bOnMap = 0;
    m_bActed = 0;
}

void Unit::ClearMapFlags() {
    m_bOnMap = 0;
    m_bActed = 0;
    m_bFallen = 0;
}

void Unit::RecoverOnWorldMap() {
    m_bOnMap = 0;
    m_bActed = 0;
    RestoreHpSp();
    // Without automatic revival a fallen unit stays fallen, though its HP and SP have been
    // refilled.
    if (SysData.m_bAutoRevive) m_bFallen = 0;
}

int Unit::SyncHeldEvent() {
    if (m_nHeldEvent == NO_HELD_EVENT) return 0;
    // Only NO_HELD_EVENT is tested, so any other index must belong to the stage now in Stage.
    MapEvent& held = Stage.m_vecMapEvent[m_nHeldEvent];
    held.m_nX = m_nX;
    held.m_nY = m_nY;
    return 1;
}

void Unit::ChargeGrowthTables(RecordReader& r) const {
    // Validate, which follows the read, brings every growth table to the
    // class's highest level: a few bytes of a unit of a class of thousands of
    // levels become tables of that many entries.
    if (vecClass.empty()) return;
    // Works on a repaired copy of the class number, so the charge matches the size Validate will
    // choose. Nine empty tables at the limit of 9999 levels come to 359,964 bytes.
    const size_t levels = static_cast<size_t>(ClassMaxLevel(ValidatedClass(m_nClass)));
    for (const auto& growth : m_vecGrowth)
        if (!r.ChargeResize(growth.size(), levels, sizeof(int32_t), "m_vecGrowth")) return;
}

void Unit::WriteUnitTail(RecordWriter& w) {
    Layout layout;
    // Qualified so that a derived class's override does not add its own members.
    Unit::RegisterMembers(layout, nCurrentDataVersion);
    layout.WriteTail(w, nullptr);
}
