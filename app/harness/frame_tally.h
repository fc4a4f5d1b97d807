#pragma once
// How many frames the game presented while each kind of screen showed and
// the real time they took, for the benchmark's frames per second by scene.
// Fed at every poll of pad 0 (one thread at a time: the game thread, or the
// event thread while a page runs).

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/harness/script.h"

namespace harness {

class FrameTally {
public:
    // What shows now and the frames presented so far: the time since the
    // last poll and its frames go to what showed then.
    void Poll(const GameView& view, uint64_t presents);
    // "frames KIND N in T ms", one line for each kind that showed.
    std::vector<std::string> Lines() const;

    static constexpr const char* kKinds[] = {"title", "camp", "worldmap", "stage", "enemyphase", "battle"};
    // The kind of what shows; -1 for none of them: before the first scene,
    // and the frame in which a scene starts (its Init loads files).
    static int32_t KindOf(const GameView& view);

private:
    struct Count {
        uint64_t frames = 0;
        std::chrono::steady_clock::duration time{};
    };
    std::array<Count, std::size(kKinds)> m_counts{};
    int32_t m_kind = -1;
    std::chrono::steady_clock::time_point m_at{};
    uint64_t m_presents = 0;
};

}  // namespace harness
