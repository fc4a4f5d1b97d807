// Hiring from the hire list and reviving from the fallen list: the same
// screens over two lists with their own prices, texts and actions.
#include <algorithm>

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"
#include "platform/sjis.h"
#include "play/camp/camp_input.h"
#include "play/camp/camp_layout.h"
#include "play/camp/camp_scene.h"
#include "play/party_grid.h"
#include "play/play_sound.h"

// What differs between hiring and reviving. The list is reached through a function, so it is
// looked up on every call. The lines of menu have to keep the order of the cases in RunCandidates:
// skills, take, back.
struct CampScene::CandidateKind {
    CheckedVector<FriendUnit>& (*list)();
    int32_t (*price)(const FriendUnit& unit);
    CampResult (*take)(int32_t index);
    const char* prompt;  // UTF-8
    const char* menu;
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// CandidateKind.
int CampScene::StateHire() {
    static const CandidateKind kind{
        []() -> CheckedVector<FriendUnit>& { return Play.m_vecHire; },
        [](const FriendUnit& unit) { return unit.GetHireCost(); },
        &HireCandidate,
        "やといたいなかまをえらんでください",
        "スキルをみる\nやとう\nもどる",
    };
    return RunCandidates(kind);
}

int CampScene::StateRevive() {
    static const CandidateKind kind{
        []() -> CheckedVector<FriendUnit>& { return Play.m_vecFallen; },
        [](const FriendUnit& unit) { return unit.GetReviveCost(); },
        &ReviveFallen,
        "ふっかつさせたいなかまをえらんでください",
        "スキルをみる\nふっかつ\nもどる",
    };
    return RunCandidates(kind);
}

// Step 1 is the list, step 2 the menu of one candidate, step 3 that candidate's skills. Step 0
// sets up and goes straight on into step 1 in the same frame. A frame that changes the step
// returns before it draws.
int CampScene::RunCandidates(const CandidateKind& kind) {
    CheckedVector<FriendUnit>& list = kind.list();
    const int32_t count = list.Size();
    if (m_nStep == 0) BeginCommand();
    if (m_nStep == 1) {
        // Two candidates are shown at once, 200 pixels apart: the one at m_nListTop has its panel
        // at y 64 and the next at y 264. The 2 here has to agree with the drawing loop below.
        MenuCursor.MoveList(camp::Direction(), true, m_nListTop, kCandidateListY, kCandidateStep,
                            kCandidateListX, 2, count, false, nullptr);
        if (camp::MovedVertically()) PlaySe(SE_CURSOR);
        const int32_t row = MenuCursor.Current().m_nRow;
        if (camp::Decided()) {
            // The list may have been emptied by the last hire.
            if (!list.InRange(row)) {
                PlaySe(SE_REFUSE);
                return 0;
            }
            PlaySe(SE_DECIDE);
            // The menu and the skill list get cursor entries of their own, so the list index is
            // kept here for steps 2 and 3.
            m_nSelected = row;
            MenuCursor.Push(false);
            m_nStep = 2;
            return 0;
        }
        if (camp::Cancelled()) {
            PlaySe(SE_CANCEL);
            BackToMenu();
            return 0;
        }
        DDClear(BackBuffer, 16);
        // Two at a time, stopping at the end of the list.
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t index = m_nListTop + i;
            if (!list.InRange(index)) break;
            const FriendUnit& unit = list[index];
            unit.DrawStatus(BackBuffer, kCandidateX, kCandidateY + kCandidateStep * i, true);
            // The price sits 165 pixels below the top of its panel, at y 229 and 429. An entry of
            // class 0 shows none.
            if (unit.m_nClass != 0)
                DrawPriceWindow(kCentred, kCandidatePriceY + kCandidateStep * i, kind.price(unit));
        }
        Fonts[0].DrawStringInFrame(BackBuffer, kCentred, kCandidatePromptY, 0, 0,
                                   sjis::SJ(kind.prompt), 0);
        DrawMoney(BackBuffer, kMoneyX, kMoneyY);
        // With an empty list there is no entry to point at, so the cursor is left out.
        if (list.InRange(row)) {
            const CursorEntry& c = MenuCursor.Current();
            DDBlt(BackBuffer, c.m_nX, c.m_nY, 32, 32, Surfaces.At(SURF_ACCESSORY), 0, 0, 1);
        }
        return 0;
    }
    // Looked up again each frame because taking a candidate changes the list and would leave a
    // stored pointer dangling. If the index no longer fits, the list screen takes over.
    FriendUnit* unit = list.InRange(m_nSelected) ? &list[m_nSelected] : nullptr;
    if (!unit) {
        BackToStep(1);
        return 0;
    }
    // The skills can only be looked through here: decide gives a sound, and no order is changed.
    // Scrolling uses m_nSkillTop, so m_nListTop still holds the candidate list's position on the
    // way back.
    if (m_nStep == 3) {
        RunSkillList(*unit, m_nSkillTop, false);
        if (camp::Decided()) PlaySe(SE_DECIDE);
        if (camp::Cancelled()) {
            PlaySe(SE_CANCEL);
            BackToStep(2);
            return 0;
        }
        DrawSkillScreen(*unit, m_nSkillTop, false);
        return 0;
    }
    MoveOnMenu(kCandidateMenuX, kCandidateMenuY, 3);
    if (camp::Decided()) {
        switch (MenuCursor.Current().m_nRow) {
            case 0:
                PlaySe(SE_DECIDE);
                m_nSkillTop = 0;
                MenuCursor.Push(false);
                m_nStep = 3;
                break;
            case 1:
                // After Done the unit pointer may be stale, and nothing below touches it before
                // the return. The restored list row may now lie past the end, which the range
                // checks of step 1 cover. Refused and Failed both stay on this menu, Failed
                // without a sound.
                switch (kind.take(m_nSelected)) {
                    case CampResult::Done:
                        PlaySe(SE_CLEAR);
                        BackToStep(1);
                        break;
                    case CampResult::Refused:
                        PlaySe(SE_REFUSE);
                        break;
                    case CampResult::Failed:
                        break;
                }
                break;
            // The third row, back to the list.
            default:
                PlaySe(SE_DECIDE);
                BackToStep(1);
                break;
        }
        return 0;
    }
    if (camp::Cancelled()) {
        PlaySe(SE_CANCEL);
        BackToStep(1);
        return 0;
    }
    DrawMemberScreen(unit);
    // The same price function the list used, so both screens show the same amount for a candidate.
    DrawPriceWindow(kPriceX, kPriceY, kind.price(*unit));
    DrawMenuWindow(kCandidateMenuY, kind.menu);
    DrawListCursor();
    return 0;
}
