/*
 * Runs the title as four states, with m_nState as the index into the handler table: fade in, menu,
 * save list and fade out. New game and load both prepare the play data first, name the next scene
 * in SceneMgr and go to state 3, which makes the switch once its fade is over. The menu and the
 * save list share the MenuCursor stack: the list works on an entry pushed over the menu's.
 */
#include "play/title/title_scene.h"

#include "data/globals.h"
#include "data/save_slots.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/surface_table.h"
#include "engine/input/globals.h"
#include "platform/close_request.h"
#include "engine/sound/bgm_manager.h"
#include "play/list_window.h"
#include "play/menu_keys.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"

namespace {

using namespace menu_keys;

constexpr int32_t SURF_WINDOW = 2, SURF_TITLE = 3, SURF_TITLE_WORD = 4, SURF_ACCESSORY = 6;
constexpr int32_t kSaveListX = 152, kSaveListY = 32;
constexpr int32_t kMaxSaveRows = 20;

}  // namespace

// The order is the state number, and the handlers assign these numbers as literals, so moving an
// entry means changing each assignment to m_nState.
const StateTable<TitleScene, 4> TitleScene::kStates({
    &TitleScene::Enter,
    &TitleScene::StateMenu,
    &TitleScene::StateLoad,
    &TitleScene::Leave,
});

TitleScene::TitleScene() { m_nState = -1; }

TitleScene::~TitleScene() {
    for (int32_t n : {SURF_TITLE, SURF_TITLE_WORD, SURF_ACCESSORY, SURF_WINDOW}) {
        DDReleaseSurface(Surfaces.At(n));
    }
}

void TitleScene::Init() {
    PlayMusic(BGMCH_FIELD, BGM_TITLE, SysData.m_strBgm[3], 100);
    // A failed load only posts a close request; the rest of the set-up still runs.
    if (!DDLoadSurfaces(Surfaces, {SURF_TITLE, SURF_TITLE_WORD, SURF_ACCESSORY, SURF_WINDOW})) {
        platform::PostCloseRequest();
    }
    m_nMenuCount = kMenuEntries;
    m_nStep = 0;
    MenuCursor.Clear();
}

void TitleScene::DrawBackground() {
    DDBlt(BackBuffer, 0, 0, 640, 480, Surfaces.At(SURF_TITLE), 0, 0, 0);
    DDBlt(BackBuffer, 0, 16, 640, 64, Surfaces.At(SURF_TITLE_WORD), 0, 0, 1);
    DrawMenu();
}

void TitleScene::DrawMenu() {
    // The 96 pixels hold three rows of 32, the row step of the cursor in StateMenu, so row 2
    // starts at y 424.
    DDBlt(BackBuffer, 240, 360, 160, 96, Surfaces.At(SURF_TITLE_WORD), 0, 64, 1);
}

void TitleScene::DrawCursor(int32_t sx, int32_t sy, int32_t size) {
    const CursorEntry& c = MenuCursor.Current();
    DDBlt(BackBuffer, c.m_nX, c.m_nY, size, size, Surfaces.At(SURF_ACCESSORY), sx, sy, 1);
}

int TitleScene::Enter() {
    DrawBackground();
    // State 0 repeats, redrawing the picture each time, until the fade reports its end.
    if (DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) {
        m_nState = 1;
    }
    return 0;
}

int TitleScene::StateMenu() {
    MenuCursor.MoveGrid(Pad().m_wDirection, 208, 360, 0, 32, 1, m_nMenuCount);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        PlaySe(SE_DECIDE);
        const int32_t entry = m_anMenu[MenuCursor.Current().m_nRow];
        SceneMgr.m_nTitleChoice = entry;
        switch (entry) {
            case ENTRY_NEW_GAME:
                NewGame();
                SceneMgr.m_nNextScene = SCENE_CAMP;
                m_nState = 3;
                break;
            case ENTRY_LOAD:
                MenuCursor.Push(false);
                m_nState = 2;
                m_nStep = 0;
                break;
            default:
                platform::PostCloseRequest();
                break;
        }
        return 0;
    }
    DrawBackground();
    DrawCursor(0, 0, 32);
    return 0;
}

int TitleScene::StateLoad() {
    // Step 0 is the set-up on entry: a fresh cursor entry, the list scrolled to its top and the
    // slots scanned once, not on every frame.
    if (m_nStep == 0) {
        MenuCursor.Current() = CursorEntry{};
        m_nListTop = 0;
        ScanSaveSlots(vecSaveSlot);
        m_nStep = 1;
    }
    const int32_t slots = vecSaveSlot.Size();
    m_nListRows = slots < kMaxSaveRows ? slots : kMaxSaveRows;
    const int32_t row = MoveListWindow(m_nListTop, kSaveListX, kSaveListY, m_nListRows, slots);
    if (MovedVertically()) PlaySe(SE_CURSOR);
    if (Decided()) {
        // The range test comes before the indexing, so with no slots at all every row counts as
        // empty.
        const bool exists = row >= 0 && row < slots && vecSaveSlot[static_cast<size_t>(row)].m_bExists;
        if (exists && LoadFromSlot(row)) {
            PlaySe(SE_DECIDE);
            SceneMgr.m_nNextScene = SCENE_CAMP;
            Play.m_nSaveCursor = row;
            m_nState = 3;
            return 0;
        }
        // An empty slot, or a file that went away or broke since the scan.
        PlaySe(SE_REFUSE);
        // Scanning again brings the list in line with the files after a failed load; a slot
        // already shown as empty needs no scan.
        if (exists) ScanSaveSlots(vecSaveSlot);
        return 0;
    }
    if (Cancelled()) {
        PlaySe(SE_CANCEL);
        // Drops the list's entry, so the menu's cursor is back on the row it was left on.
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    DrawBackground();
    DrawSaveList(BackBuffer, kSaveListX, kSaveListY, vecSaveSlot, m_nListTop, m_nListRows);
    DrawCursor(64, 0, 16);
    return 0;
}

int TitleScene::Leave() {
    DrawBackground();
    // The scene number changes only after the fade has ended; until then this state keeps drawing
    // the title under it.
    if (DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) {
        DDClear(BackBuffer, 16);
        MenuCursor.Clear();
        SceneMgr.m_nPrevScene = SCENE_TITLE;
        SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    }
    return 0;
}
