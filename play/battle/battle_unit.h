#pragma once
// One combatant of a battle: a copy of a stage unit's name, stats,
// equipment, skills and (for an enemy) battle AI, with the battle's own
// gauge, time-line slots, guard, death state, screen rectangles, sprite
// animation and damage popup. The stage unit itself changes only when the
// battle writes the combatant back after the result has been confirmed.

#include <cstdint>
#include <string>

#include "data/ai_records.h"
#include "data/unit_parts.h"
#include "engine/util/anim_pattern.h"
#include "engine/util/checked_vector.h"
#include "engine/util/rect.h"

class EnemyUnit;
class LandData;
class StageLink;
class Unit;
struct SurfaceData;

// One past (used) or projected (pending) turn of a combatant.
struct TimelineSlot {
    int32_t m_nTick = 0;
    int32_t m_bUsed = 0;
};

enum PopupKind : int32_t {
    POPUP_MISS = 0,    // the miss picture
    POPUP_DAMAGE = 1,  // damage digits: row 1 of the number sheet
    POPUP_HEAL = 3,    // healing digits: row 3
};

// The number (or the miss picture) that drops onto a combatant after an
// action. Its picture is built in the work surface when it starts.
struct DamagePopup {
    int32_t m_bActive = 0;
    int32_t m_nValue = 0;
    int32_t m_anDigit[3] = {};  // units, tens, hundreds
    int32_t m_nDigits = 0;
    int32_t m_nFrame = 0;
    int32_t m_anOffset[3] = {};  // per digit, units first: pixels above the resting place
    int32_t m_nKind = POPUP_MISS;

    // Nothing (0) while inactive; otherwise the digits and offsets are set
    // and the picture is put into work from the number sheet (1).
    int32_t Start(SurfaceData& work, SurfaceData& numbers);
    // One frame at (x, y); 1 on the frame that ends it.
    int32_t Draw(SurfaceData& dst, SurfaceData& work, int32_t x, int32_t y);
};

enum DeadState : int32_t {
    ALIVE = 0,
    DIED_NOW = 1,     // died in the current action
    DEATH_SHOWN = 2,  // the sprite has gone
};

class BattleUnit {
public:
    BattleUnit();

    // Everything zeroed: no stage unit, class 0 (no combatant).
    void Reset();
    // Copies a party member: HP and SP with their maxima, the seven other
    // stats as they stand with the equipment (base and current alike), the
    // equipment and the skills.
    void InitFromFriend(Unit& u);
    // The same for an enemy, with its battle AI entries (none when the unit
    // carries no battle AI).
    void InitFromEnemy(Unit& e);

    int32_t Current(int32_t stat) const { return m_Stat[stat].m_nValue; }
    int32_t Base(int32_t stat) const { return m_Stat[stat].m_nBase; }
    bool IsDead() const { return m_nDead != ALIVE; }

    // Current HP and SP := their maxima.
    void RestoreHpSp();
    // The land's modifiers of the seven stats after HP and SP: those of
    // oldLand (when given) taken away, those of newLand added, each kept
    // within 0..999.
    void ApplyLand(int32_t newLand, const LandData* oldLand);

    // Chances in percent against an opponent of reaction r (no clamp).
    int32_t HitRate(int32_t base, int32_t r) const;
    int32_t CriticalRate(int32_t base, int32_t r) const;
    // The stage unit's weapon hit rate (90 bare-handed) and the weapon's
    // critical rate (0 bare-handed).
    int32_t WeaponHit() const;
    int32_t WeaponCritical() const;
    int32_t WeaponAttribute() const;

    // This combatant's gauge gain per tick against an opponent of speed
    // otherSpeed; the two gains add up to 200, up to truncation.
    int32_t GaugeGain(int32_t otherSpeed) const;
    int32_t PendingSlots() const;

    // HP, SP and the fallen flag into the stage unit; a dead unit leaves the
    // map (stage may be null: nothing to leave), and a dead party member
    // joins the fallen list unless the game revives automatically.
    void WriteBack(StageLink* stage);

    Unit* m_lpUnit = nullptr;
    std::string m_strName;
    int32_t m_nSide = 0;
    int32_t m_bLeader = 0;
    int32_t m_nClass = 0;
    StatBlock m_Stat[STAT_COUNT];
    ItemSlot m_Weapon;
    ItemSlot m_Armour;
    CheckedVector<SkillSlot> m_vecSkill;
    CheckedVector<ActionEntry> m_vecAction;
    int32_t m_nActionsTaken = 0;
    int32_t m_nGauge = 0;
    CheckedVector<TimelineSlot> m_vecSlot;
    int32_t m_bFirst = 0;
    int32_t m_bActed = 0;
    int32_t m_bQuickUsed = 0;
    int32_t m_nGuard = 0;
    int32_t m_nDead = ALIVE;
    Rect m_rcHit;
    Rect m_rcSprite;
    AnimPattern m_Anim;
    DamagePopup m_Popup;

    // Drawing (battle_draw.cpp). Nothing for class 0.
    void DrawStatus(SurfaceData& dst, int32_t x, int32_t y) const;
    // Steps the animation; nothing for a death already shown.
    void DrawSprite(SurfaceData& dst, int32_t x, int32_t y);
    // The SP line and rows skills from slot first; grey rows for skills the
    // SP cannot pay for, or, with quickOnly, that are not quick.
    void DrawSkillList(SurfaceData& dst, int32_t x, int32_t y, int32_t first, int32_t rows,
                       bool quickOnly) const;
    // The popup at the foot of the hit rectangle; 1 when it ended.
    int32_t DrawPopup(SurfaceData& dst, SurfaceData& work);
};
