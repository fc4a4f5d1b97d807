#pragma once
// A unit: one character of the party, the hire and fallen lists, Friend.dat,
// Enemy.dat or the stage map. The common part of FriendUnit and EnemyUnit.

#include <string>

#include "data/record.h"
#include "data/unit_parts.h"

struct SurfaceData;

enum UnitSide {
    SIDE_PARTY = 0,
    SIDE_ENEMY = 1,
};

// A damaged Class.dat can name any highest level, and a unit's nine growth
// lists are sized by it: the lists never grow beyond this many levels.
constexpr int32_t UNIT_LEVEL_LIMIT = 9999;

// No map event is held.
constexpr int32_t NO_HELD_EVENT = -1;

class Unit : public Record<Unit> {
public:
    Unit();

    // The members, then the tail: stats, equipment, growth, skill points,
    // skills, learnables. The held-event slot is read and dropped, and
    // written as 0.
    void RegisterMembers(Layout& L, int nVersion) override;

    // The start state: class 1, level 1, stats cleared and numbered, both
    // equipment slots empty, no skill points, skills or learnable skills.
    virtual void Reset();
    // Repairs the references to the class, item and skill tables, sizes the
    // growth lists by the highest level and recomputes the stats.
    virtual void Validate();
    // The values in effect from the bases and the two equipped items; the
    // current HP and SP become their maxima.
    void Recompute();

    // --- creation and growth (unit_growth.cpp, unit_random_name.cpp) ---
    // Every random draw of a unit's creation happens here, in a fixed order
    // that tests pin: the name, the growth carries, the bonus points, the
    // skill points and learnt skills, then the carries once more.

    // Rebuilds the unit from its class at its current level (at most its
    // highest), with a random name, growth and skills where its flags say.
    virtual void Generate();
    // A name from data\RandomName.txt; 0 (the name kept) when the file is
    // missing or holds no name.
    int32_t SetRandomName();
    // The level-1 build from the class; nScout adds to the random bonus and
    // skill points when the system data uses scout points.
    void CreateFromClass(int32_t bRandomGrowth, int32_t nScout);
    // The starting hundredths of every stat: random for a party-side unit
    // with random growth, else one half.
    void InitGrowthFractions();
    // Rebuilds the stats from level 1 up to nLevel (1 .. the highest level).
    void ResetToLevel(int32_t nLevel);
    // Turns EX into levels, 100 a level. At the highest level EX is only
    // reset: the values in effect, and so the current HP, stay as they were.
    void LevelUp();
    // Per stat without its own level-1 value: base := base x percent / 100.
    void ScaleStats(const int32_t anPercent[STAT_COUNT]);

    // --- skills (unit_skills.cpp) ---
    // 1 when skill nSkill took an empty slot; 0 for skill 0, a skill held
    // already, or no empty slot.
    int32_t LearnSkill(int32_t nSkill);
    // Learns the learnable skills of level nLevel and below; they leave the
    // list whether learnt or not.
    void LearnSkillsUpTo(int32_t nLevel);
    int32_t CountSkills() const;
    // The first slot holding nSkill, or whose skill has effect kind
    // nEffectKind; 0 both for slot 0 and for none.
    int32_t FindSkillSlot(int32_t nSkill) const;
    int32_t FindSkillSlotByKind(int32_t nEffectKind) const;

    // --- equipment, EX and costs (unit_equipment.cpp) ---
    // Slot 0 the weapon, 1 the armour; the items come from and go back to the
    // progress's item bag. Equip puts on from's item (none: takes the worn
    // one off); it refuses (0, nothing changed) when the worn item cannot go
    // back because the bag holds it at its stack limit, or when from's item
    // is not in the bag or does not fit the slot.
    int32_t Equip(int32_t nSlot, const ItemSlot& from);
    int32_t Unequip(int32_t nSlot);
    void UnequipAll();
    // The weapon's hit rate; 90 bare-handed.
    int32_t GetWeaponHitRate() const;
    // The EX a battle against a unit of level nOpponentLevel is worth.
    int32_t CalcExpGain(int32_t nOpponentLevel, int32_t bDefeated) const;
    int32_t GetHireCost() const;
    int32_t GetReviveCost() const;

    void RestoreHpSp();
    void ClearActionFlags();
    void ClearMapFlags();
    void RecoverOnWorldMap();
    // Moves the held map event of the running Stage to the unit's cell: 1
    // when the unit holds one, else 0.
    int SyncHeldEvent();
    // An enemy with a magic attack in its battle AI that its SP pays for.
    virtual bool HasUsableMagicAction() const { return false; }

    // --- drawing (unit_draw.cpp, unit_sprite.cpp) ---
    // A unit of class 0 draws no face, panel or sprite.

    // The class's face, 48 x 48.
    void DrawFace(SurfaceData& dst, int32_t x, int32_t y) const;
    // The status panel: face, name, class, level, EX, movement, stats (with
    // their bases when bShowBase is set), equipment, and the comment in a
    // window below the panel.
    void DrawStatus(SurfaceData& dst, int32_t x, int32_t y, bool bShowBase) const;
    // The window of the SP and rows skills from slot first on; a skill the
    // current SP cannot pay for shows in the second font. Class 0 gets the
    // empty window.
    void DrawSkillList(SurfaceData& dst, int32_t x, int32_t y, int32_t first, int32_t rows) const;
    // The 32 x 32 map sprite with the leader icon; nothing for a fallen
    // unit. A party member takes the second sheet when flag is set and it is
    // on the map, or when flag is clear and it has acted; an enemy when it
    // has acted, whatever flag says.
    virtual void DrawOnMap(SurfaceData&, int32_t, int32_t, int32_t) const {}

    int32_t m_nIndex = 0;
    std::string m_strName;
    int32_t m_bRandomName = 0;
    std::string m_strComment;
    int32_t m_nSide = 0;
    int32_t m_bLeader = 0;
    int32_t m_nClass = 0;  // 0: an empty record (a free party slot)
    int32_t m_nLevel = 0;
    int32_t m_nMaxLevel = 0;
    int32_t m_nExp = 0;  // towards the next level; 100 make a level
    int32_t m_nOwnBaseStat[9] = {};  // 0: the class's
    int32_t m_nOwnMaxStat[9] = {};   // 0: the class's
    int32_t m_nStartStat[9] = {};
    int32_t m_nTargetStat[9] = {};
    int32_t m_nGrowthCarry[9] = {};  // hundredths of a point
    CheckedVector<int32_t> m_vecGrowth[9];  // hundredths per level, indexed by level
    int32_t m_bGrows[9] = {};
    int32_t m_bRandomGrowth = 0;
    int32_t m_bRandomSkills = 0;
    StatBlock m_Stat[9];
    ItemSlot m_Weapon;  // items of kind 1 only
    ItemSlot m_Armour;  // items of kind 2 only
    int32_t m_bOnMap = 0;
    int32_t m_bActed = 0;
    int32_t m_bFallen = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nGroup = 0;  // enemy group
    // The map event the unit carries: its index among the running stage's
    // events, valid only while that stage runs. The file keeps a 4-byte slot
    // for it that means nothing.
    int32_t m_nHeldEvent = NO_HELD_EVENT;
    LinkSlot m_HeldEventSlot;
    int32_t m_nAiDestX = 0;
    int32_t m_nAiDestY = 0;
    CheckedVector<int32_t> m_vecSkillPoints;  // per skill category
    CheckedVector<SkillSlot> m_vecSkill;
    CheckedVector<LearnableSkill> m_vecLearnable;

protected:
    // The map sprite of the class's picture from the first or second sheet,
    // the party side's cell or the enemy side's one to its right.
    void DrawMapSprite(SurfaceData& dst, int32_t x, int32_t y, bool bSecondSheet,
                       int32_t side) const;

    // The held event dropped and the memory Validate is about to take
    // charged to the reader; Validate, and the held-event slot stored as 0.
    void AfterRead(RecordReader& r, const RecordContext* context) override;
    void Repair(const RecordContext* context) override;
    // The unit's part of the tail as it stands, without the repairs (the
    // stored form of a damaged record).
    void WriteUnitTail(RecordWriter& w);

private:
    void ChargeGrowthTables(RecordReader& r) const;
    void ValidateEquipment(ItemSlot& slot, int32_t kind);
    ItemSlot* EquipmentSlot(int32_t nSlot);
    void GrowOneLevel();
};
