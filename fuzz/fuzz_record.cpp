// The record reader over a record class that uses every member kind. A file
// that loads must write back to bytes that load to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tests/support/fixture_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FixtureRecord record;
    if (!record.LoadFromBytes(std::span<const uint8_t>(data, size), true)) return 0;
    std::vector<uint8_t> once = record.SaveToBytes();
    FixtureRecord again;
    if (!again.LoadFromBytes(once, false)) std::abort();
    if (again.SaveToBytes() != once) std::abort();
    return 0;
}
