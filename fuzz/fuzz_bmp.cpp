// The BMP reader on arbitrary bytes: it must refuse or decode, never read
// outside the input or allocate beyond its caps; a decoded picture must be
// whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = platform::DecodeBmp(std::span<const uint8_t>(data, size));
    if (!image) return 0;
    const size_t pixels = size_t(image->width) * size_t(image->height);
    if (image->width <= 0 || image->height <= 0 || image->width > platform::kMaxBmpSide ||
        image->height > platform::kMaxBmpSide)
        std::abort();
    if ((image->IsIndexed() ? image->indices.size() : image->pixels.size()) != pixels) std::abort();
    uint32_t sum = 0;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) sum += image->RgbAt(x, y);
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
