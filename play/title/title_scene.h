#pragma once
// The title: the title picture with its three-entry menu (new game, load a
// saved game, end the program). A new game or a load continues in the camp;
// the program never comes back here.

#include <cstdint>

#include "play/scene.h"

class TitleScene final : public Scene {
public:
    TitleScene();
    ~TitleScene() override;

    void Init() override;
    int Enter() override;
    int Leave() override;

    static constexpr int32_t kMenuEntries = 3;
    enum Entry : int32_t { ENTRY_NEW_GAME = 0, ENTRY_LOAD = 1, ENTRY_END = 2 };

private:
    int RunState(int32_t state) override { return kStates.Call(*this, state); }
    int StateMenu();
    int StateLoad();
    void DrawBackground();
    void DrawMenu();
    void DrawCursor(int32_t sx, int32_t sy, int32_t size);

    static const StateTable<TitleScene, 4> kStates;

    int32_t m_nMenuCount = kMenuEntries;
    int32_t m_anMenu[kMenuEntries] = {ENTRY_NEW_GAME, ENTRY_LOAD, ENTRY_END};
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
};

// The set-up of a new game: an empty party, no money, the bag sized to
// Item.dat, the world map's start, the start hire list, music names and
// difficulty, then the commands of the start event's first page.
void NewGame();
