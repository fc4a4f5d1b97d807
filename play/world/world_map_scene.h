#pragma once
// The world map: the avatar walks from cell to cell between the places of
// WorldMap. Stepping on a stage entrance asks whether to take the stage on
// (a place that asks not to, or whose stage is cleared, asks only on
// decide); yes loads the numbered stage file into Stage, checks that the
// party has a leader, records the link being played in Play and hands over
// to the stage. Cancel goes to the camp. The camp's sortie and the stage's
// clear or retreat come here.
//
// The avatar's cell is the top entry of MenuCursor (column, row); the map
// around it is rendered into surface 22 whenever the view moves and blitted
// whole each frame.

#include <cstdint>

#include "engine/util/cursor.h"
#include "play/scene.h"
#include "play/world/world_rules.h"

struct SurfaceData;

class WorldMapScene final : public Scene {
public:
    WorldMapScene();
    ~WorldMapScene() override;

    void Init() override;
    int Enter() override;
    int Leave() override;

    enum State : int32_t { STATE_ENTER = 0, STATE_WALK = 1, STATE_PROMPT = 2, STATE_LEAVE = 3 };
    enum PromptStep : int32_t { PROMPT_OPEN = 0, PROMPT_ASK = 1, PROMPT_NO_LEADER = 2 };

    // What tests look at.
    const Location& CurrentLocation() const { return m_Location; }
    int32_t GetFacing() const { return m_nFacing; }
    int32_t ViewX() const { return m_nViewX; }
    int32_t ViewY() const { return m_nViewY; }
    bool IsStageLoaded() const { return m_bStageLoaded; }

    // The avatar's cell drawn at the screen's top-left is this far from it.
    static constexpr int32_t kViewOffsetX = 9, kViewOffsetY = 7;
    static constexpr int32_t kAvatarX = 288, kAvatarY = 224;

private:
    int RunState(int32_t state) override { return kStates.Call(*this, state); }
    int StateWalk();
    int StatePrompt();
    void OpenPrompt();
    void AskPrompt();
    // Closes the prompt; an automatic one also puts the avatar back where it
    // came from, so that it does not open again at once.
    void Decline();

    void SetViewFromCursor(const CursorEntry& entry);
    // Follows the cursor with the view, rendering the map when it moved.
    void FollowCursor();
    void MoveAvatar(uint16_t direction);
    void LookUpLocation();
    void PlaceAvatar(int32_t x, int32_t y);

    // world_map_draw.cpp
    void Draw();
    void RenderMap(SurfaceData& dst);
    void RenderBackground(SurfaceData& dst) const;
    void RenderTerrain(SurfaceData& dst) const;
    void RenderPlaces(SurfaceData& dst) const;
    void DrawAvatar();
    void DrawPrompt() const;
    void DrawNoLeader() const;

    static const StateTable<WorldMapScene, 4> kStates;

    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    Location m_Location;
    int32_t m_nFacing = FACING_DOWN;
    CursorEntry m_SavedEntry;  // the cursor entry before the last step
    // The view surface 22 holds; -1 before the first render.
    int32_t m_nRenderedViewX = -1;
    int32_t m_nRenderedViewY = -1;
    bool m_bStageLoaded = false;
    int32_t m_nWalkCounter = 0;
};
