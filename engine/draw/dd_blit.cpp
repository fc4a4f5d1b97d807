/*
 * Fills rectangles and copies them between Images, at their own size or stretched, with or without
 * a colour key. DdBlt checks both rectangles and the formats once, and the steps below it rely on
 * that and test no bounds again. A copy of equal size without key between two surfaces goes
 * straight to CopyRows; the rest passes through CheckedBlt, which picks the pixel type by bytes
 * per pixel and hands over to Copy. DdBltFast is DdBlt with a destination of the source's size.
 */
#include "engine/draw/dd_blit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/draw/pixel_rows.h"

namespace {

// Right and bottom are exclusive, so they may equal the width and height. The strict tests of left
// against right and top against bottom turn away empty and inverted rectangles, which also keeps a
// zero span from reaching the divisions in Stepper.
bool Inside(const Image& img, const Rect& r) {
    return r.m_nLeft >= 0 && r.m_nTop >= 0 && r.m_nLeft < r.m_nRight && r.m_nTop < r.m_nBottom &&
           r.m_nRight <= img.Width() && r.m_nBottom <= img.Height();
}

uint32_t ColorBits(PixelFormat f) { return f == PixelFormat::XRGB8888 ? 0x00FFFFFFu : 0xFFFFFFFFu; }

// Source positions of a stretch, trunc(j x size / span) for j = 0, 1, ...,
// one addition per step.
class Stepper {
public:
    // Splits size / span into a whole step and a remainder, so no product j x size is formed that
    // could overflow. For size 5 and span 3 the step is 1 with 2 left over, and the values run 0,
    // 1, 3.
    Stepper(int32_t size, int32_t span) : m_span(span), m_whole(size / span), m_part(size % span) {}
    int32_t Current() const { return m_value; }
    void Next() {
        m_value += m_whole;
        m_rem += m_part;
        // One subtraction is enough, as m_rem and m_part are both below m_span before the
        // addition.
        if (m_rem >= m_span) {
            m_rem -= m_span;
            ++m_value;
        }
    }

private:
    int32_t m_span, m_whole, m_part;
    int32_t m_value = 0, m_rem = 0;
};

void KeyedRow(uint32_t* to, const uint32_t* from, int32_t n, uint32_t mask, uint32_t key) {
    pixel_rows::KeyedCopyRow(to, from, n, mask, key);
}
// The mask is accepted only so that Copy can call the overloads alike; at 16 and 8 bits ColorBits
// keeps every bit.
void KeyedRow(uint16_t* to, const uint16_t* from, int32_t n, uint32_t, uint32_t key) {
    pixel_rows::KeyedCopyRow(to, from, n, key);
}
void KeyedRow(uint8_t* to, const uint8_t* from, int32_t n, uint32_t, uint32_t key) {
    pixel_rows::KeyedCopyRow(to, from, n, key);
}

// A row of a stretch: each source pixel twice (phase from DoubledPhase), or
// through the table.
void GatherRow(uint32_t* to, const uint32_t* from, const int32_t* columns, int32_t n, int32_t phase) {
    if (phase >= 0)
        pixel_rows::DoubleRow(to, from + columns[0], phase, n);
    else
        pixel_rows::GatherRow(to, from, columns, n);
}
// Serves 8 and 16 bits and ignores the phase; for 32-bit pixels overload resolution prefers the
// plain function above.
template <class T>
void GatherRow(T* to, const T* from, const int32_t* columns, int32_t n, int32_t) {
    for (int32_t j = 0; j < n; ++j) to[j] = from[columns[j]];
}

template <class T>
void Copy(Image& dst, const Rect& dr, const Image& src, const Rect& sr,
          const std::optional<uint32_t>& key) {
    const int32_t dw = dr.Width(), dh = dr.Height();
    const int32_t sw = sr.Width(), sh = sr.Height();
    const uint32_t mask = ColorBits(dst.Format());
    // The key loses the unused top byte too, so stray bits there cannot spoil a match. The 0
    // without a key is not used, as both branches test key first.
    const uint32_t keyBits = key ? (*key & mask) : 0;
    if (dw == sw && dh == sh) {
        const T* from = src.Row<T>(sr.m_nTop) + sr.m_nLeft;
        T* to = dst.Row<T>(dr.m_nTop) + dr.m_nLeft;
        const ptrdiff_t fromPitch = src.Pitch(), toPitch = dst.Pitch();
        if (!key) {
            // Pitches count pixels here, while CopyRows takes bytes.
            pixel_rows::CopyRows(to, toPitch * ptrdiff_t(sizeof(T)), from,
                                 fromPitch * ptrdiff_t(sizeof(T)), sizeof(T) * size_t(dw), dh);
            return;
        }
        for (int32_t i = 0; i < dh; ++i, from += fromPitch, to += toPitch)
            KeyedRow(to, from, dw, mask, keyBits);
        return;
    }
    // Kept per thread so that repeated stretches reuse the memory; nothing is read from them
    // before this call has filled it.
    thread_local std::vector<int32_t> columns;
    thread_local std::vector<T> staged;
    columns.resize(size_t(dw));
    Stepper across(sw, dw);
    // Columns count from the start of the row, sr.m_nLeft included, so GatherRow is given whole
    // rows.
    for (int32_t j = 0; j < dw; ++j, across.Next()) columns[size_t(j)] = sr.m_nLeft + across.Current();
    const int32_t phase = pixel_rows::DoubledPhase(columns.data(), dw);
    if (key) staged.resize(size_t(dw));
    // Rows that read the same source row come out the same: a copy without
    // key repeats the row it drew, a keyed one its gathered pixels.
    Stepper down(sh, dh);
    // No source row is -1, so the first row is gathered in any case.
    int32_t lastRow = -1;
    const T* lastDrawn = nullptr;
    for (int32_t i = 0; i < dh; ++i, down.Next()) {
        const int32_t sy = sr.m_nTop + down.Current();
        T* to = dst.Row<T>(dr.m_nTop + i) + dr.m_nLeft;
        if (!key) {
            // Two source rows stretched to four read rows 0, 0, 1, 1, so the second and fourth are
            // repeats. lastDrawn points into the destination, which is a different Image from the
            // source here.
            if (sy == lastRow)
                pixel_rows::CopyBytes(to, lastDrawn, sizeof(T) * size_t(dw));
            else
                GatherRow(to, src.Row<T>(sy), columns.data(), dw, phase);
            lastDrawn = to;
        } else {
            // A keyed row cannot be repeated from the destination: its skipped pixels show what
            // lay there before, which differs from row to row.
            if (sy != lastRow) GatherRow(staged.data(), src.Row<T>(sy), columns.data(), dw, phase);
            KeyedRow(to, staged.data(), dw, mask, keyBits);
        }
        lastRow = sy;
    }
}

template <class T>
void Fill(Image& dst, const Rect& r, uint32_t raw) {
    // raw is cut to the pixel's width; its upper bits are dropped at 8 and 16 bits.
    for (int32_t y = r.m_nTop; y < r.m_nBottom; ++y)
        std::fill_n(dst.Row<T>(y) + r.m_nLeft, r.Width(), static_cast<T>(raw));
}

}  // namespace

bool DdColorFill(Image& dst, const Rect& rect, uint32_t raw) {
    if (!Inside(dst, rect)) return false;
    switch (dst.BytesPerPixel()) {
        case 1: Fill<uint8_t>(dst, rect, raw); break;
        case 2: Fill<uint16_t>(dst, rect, raw); break;
        default: Fill<uint32_t>(dst, rect, raw); break;
    }
    return true;
}

namespace {

// DdBlt past its checks.
[[gnu::noinline]] void CheckedBlt(Image& dst, const Rect& dstRect, const Image& src,
                                  const Rect& srcRect, const std::optional<uint32_t>& key) {
    // A copy within one surface reads a snapshot, so overlapping rectangles
    // come out as if the source had been copied first.
    std::unique_ptr<Image> snapshot;
    const Image* from = &src;
    Rect fromRect = srcRect;
    if (&dst == &src) {
        // Holds the source rectangle alone, so its coordinates start again at 0, 0.
        snapshot = std::make_unique<Image>(srcRect.Width(), srcRect.Height(), src.Format());
        for (int32_t y = 0; y < srcRect.Height(); ++y)
            std::memcpy(snapshot->Row<uint8_t>(y), src.Row<uint8_t>(srcRect.m_nTop + y) +
                                                       size_t(srcRect.m_nLeft) * size_t(src.BytesPerPixel()),
                        size_t(srcRect.Width()) * size_t(src.BytesPerPixel()));
        from = snapshot.get();
        fromRect = Rect(0, 0, srcRect.Width(), srcRect.Height());
    }
    switch (dst.BytesPerPixel()) {
        case 1: Copy<uint8_t>(dst, dstRect, *from, fromRect, key); break;
        case 2: Copy<uint16_t>(dst, dstRect, *from, fromRect, key); break;
        default: Copy<uint32_t>(dst, dstRect, *from, fromRect, key); break;
    }
}

}  // namespace

bool DdBlt(Image& dst, const Rect& dstRect, const Image& src, const Rect& srcRect,
           const std::optional<uint32_t>& key) {
    // Equal formats let one pixel type and one raw key serve both sides.
    if (!Inside(dst, dstRect) || !Inside(src, srcRect) || dst.Format() != src.Format())
        return false;
    // A copy within one surface must not come this way, since overlapping rows need the snapshot.
    if (!key && &dst != &src && dstRect.Width() == srcRect.Width() &&
        dstRect.Height() == srcRect.Height()) {
        // A plain copy at its own size (a map cell), of any format: rows of
        // bytes, without the set-up of the other copies.
        const ptrdiff_t bytes = dst.BytesPerPixel();
        pixel_rows::CopyRows(
            dst.Bits() + (dstRect.m_nTop * ptrdiff_t(dst.Pitch()) + dstRect.m_nLeft) * bytes,
            dst.Pitch() * bytes,
            src.Bits() + (srcRect.m_nTop * ptrdiff_t(src.Pitch()) + srcRect.m_nLeft) * bytes,
            src.Pitch() * bytes, size_t(dstRect.Width() * bytes), dstRect.Height());
        return true;
    }
    CheckedBlt(dst, dstRect, src, srcRect, key);
    return true;
}

bool DdBltFast(Image& dst, int32_t x, int32_t y, const Image& src, const Rect& srcRect,
               const std::optional<uint32_t>& key) {
    const Rect dstRect(x, y, x + srcRect.Width(), y + srcRect.Height());
    return DdBlt(dst, dstRect, src, srcRect, key);
}
