/*
 * Four int32 edges that start at zero; width and height are plain differences, so 10 to 30 is 20
 * wide and swapped edges give negative sizes.
 */
#pragma once

#include <cstdint>

struct Rect {
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;

    Rect() = default;
    constexpr Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_nLeft(left), m_nTop(top), m_nRight(right), m_nBottom(bottom) {}
    constexpr int32_t Width() const { return m_nRight - m_nLeft; }
    constexpr int32_t Height() const { return m_nBottom - m_nTop; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};
