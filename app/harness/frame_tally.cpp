/*
 * Adds up presented frames and elapsed time for each kind of screen by comparing every poll with
 * the one before. What follows the last poll is not counted.
 */
#include "app/harness/frame_tally.h"

#include <cstdio>

#include "play/scene.h"

namespace harness {

// The result is an index into kKinds, so the numbers here and the order of that table must change
// together.
int32_t FrameTally::KindOf(const GameView& view) {
    // A scene's first frame loads its pictures and music: not drawing.
    if (view.state < 0) return -1;
    switch (view.scene) {
        case SCENE_TITLE: return 0;
        case SCENE_CAMP: return 1;
        case SCENE_WORLDMAP: return 2;
        case SCENE_STAGE: return view.phase == 0 ? 4 : 3;
        case SCENE_BATTLE: return 5;
        default: return -1;
    }
}

void FrameTally::Poll(const GameView& view, uint64_t presents) {
    const auto now = std::chrono::steady_clock::now();
    // Charges the interval to the kind seen at the previous poll: with presents going from 10 to
    // 13, that kind gains 3 frames. The first poll only sets the starting point.
    if (m_kind >= 0) {
        Count& c = m_counts[static_cast<size_t>(m_kind)];
        c.frames += presents - m_presents;
        c.time += now - m_at;
    }
    m_kind = KindOf(view);
    m_at = now;
    m_presents = presents;
}

std::vector<std::string> FrameTally::Lines() const {
    std::vector<std::string> lines;
    for (size_t k = 0; k < m_counts.size(); ++k) {
        const Count& c = m_counts[k];
        if (c.frames == 0) continue;
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f",
                      std::chrono::duration<double, std::milli>(c.time).count());
        lines.push_back(std::string("frames ") + kKinds[k] + " " + std::to_string(c.frames) + " in " + ms +
                        " ms");
    }
    return lines;
}

}  // namespace harness
