#pragma once
// The scene protocol: the game is a machine of five scenes (title, camp,
// world map, stage, battle), exactly one of them current. A scene runs one
// state handler per frame from its own table; state 0 fades the picture in,
// the last state fades it out and names the scene that follows. State -1
// means that Init is still to run.
//
// A scene's start-up may throw a SceneError: the frame logs it and asks the
// program to close, and the scene goes on running until the window closes,
// so every draw must tolerate what Init left half-built.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class StageLink;
class BattleLink;

enum SceneId : int32_t {
    SCENE_TITLE = 0,
    SCENE_CAMP = 1,
    SCENE_WORLDMAP = 2,
    SCENE_STAGE = 3,
    SCENE_BATTLE = 4,
    SCENE_COUNT = 5,
};

// A text thrown out of a scene's start-up.
struct SceneError {
    std::string text;  // CP932
};

// Buttons latched as one-shot presses by most scenes (decide, cancel); the
// stage latches the fourth button too.
constexpr uint16_t LATCH_MENU = 3;
constexpr uint16_t LATCH_STAGE = 11;

class Scene {
public:
    virtual ~Scene() = default;
    // One frame: key repeat and latches of pad 0, Init when still to run,
    // then the handler of m_nState.
    virtual int Run();
    virtual void Init() {}
    virtual int Enter() { return 0; }
    virtual int Leave() { return 0; }

    // The scenes that others reach while they exist.
    virtual StageLink* AsStage() { return nullptr; }
    virtual BattleLink* AsBattle() { return nullptr; }

    int32_t m_nState = -1;
    int32_t m_nStep = 0;

protected:
    virtual uint16_t LatchMask() const { return LATCH_MENU; }
    // The handler of state; a state outside the table is logged and ignored.
    virtual int RunState(int32_t state) = 0;
};

// Writes the report line of a state outside its table.
void ReportBadState(int32_t state, size_t count);

// A scene's fixed table of state handlers with the one range check.
template <class S, size_t N>
class StateTable {
public:
    using Handler = int (S::*)();

    constexpr explicit StateTable(std::array<Handler, N> handlers) : m_handlers(handlers) {}

    int Call(S& scene, int32_t state) const {
        if (state < 0 || static_cast<size_t>(state) >= N) {
            ReportBadState(state, N);
            return 0;
        }
        Handler h = m_handlers[static_cast<size_t>(state)];
        return h ? (scene.*h)() : 0;
    }
    static constexpr size_t size() { return N; }

private:
    std::array<Handler, N> m_handlers;
};

