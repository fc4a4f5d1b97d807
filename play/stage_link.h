#pragma once
// What the other scenes, the shop and the debug keys may use of the running
// stage and battle, which they reach through the scene manager while those
// exist.
//
// The battle pair: the stage fills it before it hands over to the battle and
// stays alive during the fight; the battle writes HP, SP and the fallen flag
// back into the two units and takes a fallen unit off the map. Both units
// live as long as the stage (the party pool has fixed slots, the stage's
// enemy list is not resized after its start-up).

#include <cstdint>

struct Unit;

struct BattlePair {
    Unit* m_lpBattleAlly = nullptr;   // always the party member
    Unit* m_lpBattleEnemy = nullptr;
    int32_t m_nBattleLand = 0;        // land of the defender's cell
    int32_t m_bPlayerPhase = 1;       // 1: the party member started the fight
    int32_t m_bReplay = 0;            // the stage's repeat rates apply
};

class StageLink {
public:
    virtual BattlePair GetBattlePair() const = 0;
    // The map and its units, as the stage draws them (the shop draws the
    // stage behind itself).
    virtual void DrawMap() = 0;
    virtual void DrawUnits() = 0;
    virtual void RemoveUnitFromMap(Unit& unit) = 0;
    // The test-play key F7: the stage clears at the start of its next frame
    // (when no battle runs and the stage is not already ending).
    virtual void RequestStageClear() = 0;

protected:
    ~StageLink() = default;
};

class BattleLink {
public:
    // The test-play key F6 during a fight: the ally combatant's HP and SP
    // back to their maxima.
    virtual void RestoreAllyHpSp() = 0;

protected:
    ~BattleLink() = default;
};
