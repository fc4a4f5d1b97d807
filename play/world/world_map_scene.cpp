/*
 * Runs the walk over the world map as four states that RunState picks through kStates: fade in,
 * walk, ask at a stage entrance, fade out. The handlers move on by writing m_nState and m_nStep,
 * and set SceneMgr.m_nNextScene before STATE_LEAVE, where Leave makes it the current scene. The
 * avatar's cell is read through MenuCursor.Current(), so code that needs it has to run before
 * OpenPrompt pushes the prompt's entry or after Decline pops it. m_Location is derived from that
 * cell and has to be looked up again after a move.
 */
#include "play/world/world_map_scene.h"

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/surface_table.h"
#include "engine/input/globals.h"
#include "engine/sound/bgm_manager.h"
#include "engine/util/format.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/sjis.h"
#include "play/menu_keys.h"
#include "play/party_grid.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/world/world_surfaces.h"

namespace {

using namespace menu_keys;

// The file name field of a surface definition holds 259 bytes.
constexpr size_t kSurfaceNameBuffer = 260;
constexpr uint16_t kDirections = PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN;

// Reads the top cursor entry, so it has to run while that entry is still the avatar's. Init puts
// the avatar back on the cell stored here.
void StoreWorldPosition() {
    Play.m_nWorldX = MenuCursor.Current().m_nCol;
    Play.m_nWorldY = MenuCursor.Current().m_nRow;
}

}  // namespace

// The order is that of the State values, 0 to 3; a handler moved without its enumerator would run
// in the wrong state.
const StateTable<WorldMapScene, 4> WorldMapScene::kStates({
    &WorldMapScene::Enter,
    &WorldMapScene::StateWalk,
    &WorldMapScene::StatePrompt,
    &WorldMapScene::Leave,
});

WorldMapScene::WorldMapScene() { m_nState = -1; }

WorldMapScene::~WorldMapScene() {
    for (int32_t n : kWorldSurfaces) DDReleaseSurface(Surfaces.At(n));
}

void WorldMapScene::Init() {
    PlayMusic(BGMCH_FIELD, BGM_WORLDMAP, Play.m_strBgm[BGMNAME_WORLD], 100);
    SurfaceDefs[SURF_WORLD_BACK].szFile =
        FormatBoundedF(kSurfaceNameBuffer, "%s", WorldMap.m_strBackImage.c_str());
    // A failed load asks the program to close but does not return: the rest of Init still runs.
    if (!DDLoadSurfaces(Surfaces, {kWorldSurfaces.begin(), kWorldSurfaces.end()})) {
        platform::PostCloseRequest();
    }
    for (int32_t i = 0; i < PARTY_SLOTS && i < vecParty.Size(); ++i)
        vecParty[i].RecoverOnWorldMap();

    MenuCursor.Clear();
    // The avatar is placed first because the view and the location are both worked out from the
    // cursor. A stored cell (20, 15) gives the view (11, 8).
    PlaceAvatar(Play.m_nWorldX, Play.m_nWorldY);
    SetViewFromCursor(MenuCursor.Current());
    m_nFacing = Play.m_nDirection;
    LookUpLocation();
    m_SavedEntry = MenuCursor.Current();
    // Rendered without FollowCursor's comparison: cell (8, 6) gives the view (-1, -1), the very
    // values the rendered view starts with, and the render would be skipped.
    RenderMap(Surfaces.At(SURF_WORLD_MAP));
    m_nStep = 0;
}

void WorldMapScene::PlaceAvatar(int32_t x, int32_t y) {
    CursorEntry& cursor = MenuCursor.Current();
    cursor.m_nCol = x;
    cursor.m_nRow = y;
    // The screen point is fixed and the map scrolls under it: 288 and 224 are the view offsets 9
    // and 7 times the 32-pixel chip.
    cursor.m_nX = kAvatarX;
    cursor.m_nY = kAvatarY;
}

void WorldMapScene::SetViewFromCursor(const CursorEntry& entry) {
    m_nViewX = entry.m_nCol - kViewOffsetX;
    m_nViewY = entry.m_nRow - kViewOffsetY;
}

void WorldMapScene::FollowCursor() {
    SetViewFromCursor(MenuCursor.Current());
    if (m_nViewX != m_nRenderedViewX || m_nViewY != m_nRenderedViewY)
        RenderMap(Surfaces.At(SURF_WORLD_MAP));
}

void WorldMapScene::LookUpLocation() {
    const CursorEntry& cursor = MenuCursor.Current();
    m_Location = LocationAt(WorldMap, Play, cursor.m_nCol, cursor.m_nRow);
}

int WorldMapScene::Enter() {
    Draw();
    // Until the fade reports its end the scene stays in this state, so the retreat check below
    // runs once.
    if (!DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false))
        return 0;
    const WorldLink* link = LinkOf(WorldMap, m_Location);
    if (link && link->m_nKind == LINK_STAGE && Play.m_bRetreated) {
        // Back from a retreat: an unfinished stage would ask again at once.
        if (!IsLocationCleared(Play, link)) {
            PlaceAvatar(Play.m_nPrevX, Play.m_nPrevY);
            FollowCursor();
        }
    }
    // A retreat flag left over (the place is no longer a stage) must not
    // move the avatar on a later visit.
    Play.m_bRetreated = 0;
    m_nState = STATE_WALK;
    return 0;
}

void WorldMapScene::MoveAvatar(uint16_t direction) {
    CursorEntry& cursor = MenuCursor.Current();
    // Saved only when a direction is pressed. Saving on idle frames too would overwrite the cell
    // the avatar came from with the one it stands on, and Decline would have nowhere to put it
    // back.
    if (direction & kDirections) {
        Play.m_nPrevX = cursor.m_nCol;
        Play.m_nPrevY = cursor.m_nRow;
        m_SavedEntry = cursor;
    }
    const AvatarStep step =
        StepAvatar(WorldMap, cursor.m_nCol, cursor.m_nRow, m_nFacing, direction);
    m_nFacing = step.m_nFacing;
    cursor.m_nCol = step.m_nX;
    cursor.m_nRow = step.m_nY;
    LookUpLocation();
    if (IsCellBlocked(WorldMap, Play, cursor.m_nCol, cursor.m_nRow)) {
        // The step is undone but the turn is kept in m_nFacing. m_Location still names the blocked
        // cell here, which is why StateWalk looks it up again.
        cursor = m_SavedEntry;
    } else {
        Play.m_nDirection = m_nFacing;
        FollowCursor();
    }
    MenuCursor.Current().m_nX = kAvatarX;
    MenuCursor.Current().m_nY = kAvatarY;
}

int WorldMapScene::StateWalk() {
    const uint16_t direction = Pad().m_wDirection;
    MoveAvatar(direction);
    if (direction & kDirections) PlaySe(SE_CURSOR);
    LookUpLocation();
    const WorldLink* link = LinkOf(WorldMap, m_Location);
    if (link && link->m_nKind == LINK_STAGE) {
        // An entrance that is not suppressed asks in the same frame as the step onto it; a
        // suppressed one waits for decide and otherwise falls through to the cancel check.
        if (!IsPromptSuppressed(Play, link)) {
            OpenPrompt();
            return 0;
        }
        if (Decided()) {
            if (MayEnterByDecide(Play, *link)) OpenPrompt();
            return 0;
        }
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        StoreWorldPosition();
        SceneMgr.m_nNextScene = SCENE_CAMP;
        m_nState = STATE_LEAVE;
        m_nStep = 0;
        return 0;
    }
    Draw();
    return 0;
}

void WorldMapScene::OpenPrompt() {
    // Stored before the push, while the top entry is still the avatar's.
    StoreWorldPosition();
    MenuCursor.Push(false);
    m_nState = STATE_PROMPT;
    m_nStep = PROMPT_OPEN;
}

int WorldMapScene::StatePrompt() {
    switch (m_nStep) {
        case PROMPT_OPEN: {
            PlaySe(SE_DECIDE);
            const WorldLink* link = LinkOf(WorldMap, m_Location);
            const std::string file = link ? link->m_strStageFile : std::string();
            // Without a link no load is tried. A failure still shows the prompt, but AskPrompt
            // then treats yes as a refusal.
            m_bStageLoaded = link && LoadStageFile(file);
            if (!m_bStageLoaded) {
                ErrorBoxF("%s%s%s", sjis::SJ("ステージファイル ").c_str(), file.c_str(),
                          sjis::SJ(" が読み込めません！").c_str());
            }
            MenuCursor.Current().m_nRow = 1;  // "やっぱりやめる" first
            m_nStep = PROMPT_ASK;
            break;
        }
        case PROMPT_ASK:
            AskPrompt();
            break;
        default:
            if (Decided()) {
                PlaySe(SE_DECIDE);
                Decline();
                break;
            }
            Draw();
            DrawNoLeader();
            break;
    }
    return 0;
}

void WorldMapScene::AskPrompt() {
    const PadState& pad = Pad();
    MenuCursor.MoveGrid(pad.m_wDirection, 80, 272 + 16, 0, 16, 1, 2);
    if (pad.m_wDirection & (PAD_UP | PAD_DOWN)) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        // Row 0 is yes; row 1, or a stage that did not load, ends the prompt.
        if (MenuCursor.Current().m_nRow != 0 || !m_bStageLoaded) {
            Decline();
            return;
        }
        if (FindLeaderIndex() < 0) {
            PlaySe(SE_REFUSE);
            m_nStep = PROMPT_NO_LEADER;
            return;
        }
        // m_Location still names the entrance, as no walking happens while the prompt is open. The
        // prompt's cursor entry stays pushed; Leave clears the whole cursor.
        const WorldLink* link = LinkOf(WorldMap, m_Location);
        Play.m_nDirection = m_nFacing;
        Play.m_nLinkPlace = m_Location.m_nPlace;
        Play.m_nLinkIndex = m_Location.m_nLink;
        Play.m_nClearFlag = link ? link->m_nClearFlag : 0;
        SceneMgr.m_nNextScene = SCENE_STAGE;
        m_nState = STATE_LEAVE;
        m_nStep = 0;
        return;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        Decline();
        return;
    }
    Draw();
    DrawPrompt();
}

// The pop comes first so that Current() is the avatar's entry again before it is overwritten.
// Stepping from column 4 onto an entrance at 5 and declining returns to 4; a prompt opened by
// decide on a suppressed entrance leaves the avatar there.
void WorldMapScene::Decline() {
    MenuCursor.Pop(1);
    if (!IsPromptSuppressed(Play, LinkOf(WorldMap, m_Location))) {
        MenuCursor.Current() = m_SavedEntry;
        FollowCursor();
        LookUpLocation();
    }
    m_nState = STATE_WALK;
    m_nStep = 0;
}

int WorldMapScene::Leave() {
    Draw();
    if (DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) {
        DDClear(BackBuffer, 16);
        MenuCursor.Clear();
        SceneMgr.m_nPrevScene = SCENE_WORLDMAP;
        SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    }
    return 0;
}
