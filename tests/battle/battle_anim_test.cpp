/*
 * Checks the timing of the battle sprite and effect animations and of the damage popups, one frame
 * at a time. ScaleBattleAnimations sets the step durations in the two tables for a frame rate; a
 * test then points a pattern at a table, picks a sequence with SetAnimPattern and reads one
 * picture from each StepAnimPattern call. Popups follow SceneMgr's frame rate instead, so their
 * test leaves the tables alone.
 */
#include "play/battle/battle_anim.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/surface.h"
#include "play/battle/battle_unit.h"
#include "play/scene_manager.h"

namespace {

// Collects the closing entry too, whose duration is no time: in the acting sequence it holds the
// sequence that follows, SPRITE_IDLE.
std::vector<int32_t> Durations(std::span<const AnimSequence> table, size_t sequence) {
    std::vector<int32_t> out;
    for (const AnimStep& step : table[sequence]) out.push_back(step.duration);
    return out;
}

class BattleAnimations : public ::testing::Test {
protected:
    // The scaled tables and the frame rate outlive a test, so both go back to 60 frames a second.
    void TearDown() override {
        ScaleBattleAnimations(1.0);
        SceneMgr.SetFrameRate(60);
    }
};

TEST_F(BattleAnimations, StartUpScalesTheThreeSequencesAndHoldsTheIdleFrameForGood) {
    ScaleBattleAnimations(1.0);
    EXPECT_EQ(Durations(BattleSpriteTable(), SPRITE_IDLE), (std::vector<int32_t>{2147483647, 0}));
    EXPECT_EQ(Durations(BattleSpriteTable(), SPRITE_ACTING),
              (std::vector<int32_t>{6, 6, 6, SPRITE_IDLE}));
    EXPECT_EQ(Durations(BattleEffectTable(), 0), (std::vector<int32_t>{11, 18, 0}));
    ScaleBattleAnimations(0.75);  // 45 frames a second: truncated
    EXPECT_EQ(Durations(BattleSpriteTable(), SPRITE_ACTING),
              (std::vector<int32_t>{4, 4, 4, SPRITE_IDLE}));
    EXPECT_EQ(Durations(BattleEffectTable(), 0), (std::vector<int32_t>{8, 13, 0}));
    ScaleBattleAnimations(2.0);  // the hold stays at the int32 limit
    EXPECT_EQ(Durations(BattleSpriteTable(), SPRITE_IDLE), (std::vector<int32_t>{2147483647, 0}));
    EXPECT_EQ(Durations(BattleSpriteTable(), SPRITE_ACTING),
              (std::vector<int32_t>{12, 12, 12, SPRITE_IDLE}));
    EXPECT_EQ(Durations(BattleEffectTable(), 0), (std::vector<int32_t>{22, 36, 0}));
    ScaleBattleAnimations(1.0);  // from the 60-fps durations, never twice
    EXPECT_EQ(Durations(BattleEffectTable(), 0), (std::vector<int32_t>{11, 18, 0}));
}

TEST_F(BattleAnimations, TheActingSequenceFallsBackToTheIdleFrameAndTheEffectEnds) {
    ScaleBattleAnimations(1.0);
    AnimPattern sprite;
    sprite.sequences = BattleSpriteTable();
    SetAnimPattern(sprite, SPRITE_ACTING);
    std::vector<int32_t> frames;
    for (int i = 0; i < 40; ++i) frames.push_back(StepAnimPattern(sprite));
    // The first picture is seen for five calls, not six: the sixth call already returns the next
    // one. The later pictures keep their full six, so the changes fall at 5, 11 and 17.
    EXPECT_EQ(frames[4], 0);
    EXPECT_EQ(frames[5], 1);
    EXPECT_EQ(frames[11], 2);
    EXPECT_EQ(frames[17], 0);
    EXPECT_EQ(sprite.sequence, SPRITE_IDLE);
    EXPECT_EQ(frames[39], 0);

    AnimPattern effect;
    effect.sequences = BattleEffectTable();
    SetAnimPattern(effect, 0);
    int zeros = 0, ones = 0, calls = 0;
    for (int32_t f = StepAnimPattern(effect); f != kEffectEnd && calls < 100;
         f = StepAnimPattern(effect), ++calls) {
        zeros += f == 0;
        ones += f == 1;
    }
    // One call fewer than the duration of 11, as with the sprite's first picture; the second
    // picture keeps its 18.
    EXPECT_EQ(zeros, 10);
    EXPECT_EQ(ones, 18);
}

// Popups without a drawing layer: their digits, offsets and lifetime.
TEST_F(BattleAnimations, PopupDigitsStartAboveAndDropIntoPlaceForASecond) {
    SceneMgr.SetFrameRate(60);
    SurfaceData work, numbers;
    DamagePopup p;
    EXPECT_EQ(p.Start(work, numbers), 0);  // inactive
    p.m_bActive = 1;
    p.m_nKind = POPUP_DAMAGE;
    p.m_nValue = 7;
    ASSERT_EQ(p.Start(work, numbers), 1);
    EXPECT_EQ(p.m_nDigits, 1);
    EXPECT_EQ(p.m_anOffset[0], -40);
    p.m_nValue = 123;
    p.Start(work, numbers);
    EXPECT_EQ(p.m_nDigits, 3);
    // Index 0 is the units digit and starts highest, so at the same speed the digits land one
    // after another from the left.
    EXPECT_EQ((std::vector<int32_t>{p.m_anOffset[0], p.m_anOffset[1], p.m_anOffset[2]}),
              (std::vector<int32_t>{-60, -50, -40}));
    p.m_nValue = 1234;  // the last three digits
    p.Start(work, numbers);
    EXPECT_EQ((std::vector<int32_t>{p.m_anDigit[0], p.m_anDigit[1], p.m_anDigit[2]}),
              (std::vector<int32_t>{4, 3, 2}));
    p.m_nKind = POPUP_MISS;
    p.Start(work, numbers);
    EXPECT_EQ((std::vector<int32_t>{p.m_anOffset[0], p.m_anOffset[1], p.m_anOffset[2]}),
              (std::vector<int32_t>{-40, -40, -40}));
    p.m_nKind = POPUP_DAMAGE;
    p.m_nValue = 123;
    p.Start(work, numbers);
    // Starts at 1 so that the Draw call that ends the popup is counted too; 1000 only stops a
    // popup that never ends.
    int frames = 1;
    while (p.Draw(work, work, 0, 0) == 0 && frames < 1000) ++frames;
    EXPECT_EQ(frames, 60);
    EXPECT_FALSE(p.m_bActive);
    EXPECT_EQ(p.m_anOffset[0], 0);  // 2 pixels a frame, never below its place
    EXPECT_EQ(p.Draw(work, work, 0, 0), 0);

    SceneMgr.SetFrameRate(120);  // twice the frames, half the drop per frame
    // The finished popup cleared this flag, and Start refuses an inactive popup.
    p.m_bActive = 1;
    p.Start(work, numbers);
    p.Draw(work, work, 0, 0);
    EXPECT_EQ(p.m_anOffset[2], -39);
    // One Draw is already spent, so 119 more make 120, again one second.
    frames = 1;
    while (p.Draw(work, work, 0, 0) == 0 && frames < 1000) ++frames;
    EXPECT_EQ(frames, 119);
}

}  // namespace
