// Save files from untrusted bytes: the game progress alone (what the save
// list reads of each slot) and whole save files (what loading a slot reads).
// The first byte picks which, the rest is the file. A file that loads must
// write back to bytes that load again into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/save_file.h"
#include "fuzz/small_game.h"

namespace {

using fuzz::Settles;

void CheckProgress(std::span<const uint8_t> bytes) {
    PlayData progress;
    if (!progress.LoadFromBytes(bytes, false)) return;
    std::vector<uint8_t> written = progress.SaveToBytes();
    PlayData again;
    if (!again.LoadFromBytes(written, false)) std::abort();
    Settles(written, again.SaveToBytes());
}

CheckedVector<FriendUnit> FreshPool() {
    FriendUnit free;
    free.m_nClass = 0;
    return CheckedVector<FriendUnit>(PARTY_SLOTS, free);
}

// A save file, read as the title reads one: into the progress and the pool
// of a program just started. A failed read must leave both as they were.
void CheckSaveFile(std::span<const uint8_t> bytes) {
    static const CheckedVector<FriendUnit> freshPool = FreshPool();
    // What a program just started would save: written once, as most inputs
    // fail and each failure is compared with it.
    static const std::vector<uint8_t> untouched = [] {
        PlayData progress;
        CheckedVector<FriendUnit> pool = freshPool;
        return SaveGameToBytes(progress, pool);
    }();
    PlayData progress;
    CheckedVector<FriendUnit> pool = freshPool;
    if (!LoadGameFromBytes(bytes, progress, pool)) {
        if (SaveGameToBytes(progress, pool) != untouched) std::abort();
        return;
    }
    if (pool.size() != PARTY_SLOTS) std::abort();
    std::vector<uint8_t> written = SaveGameToBytes(progress, pool);
    PlayData again;
    CheckedVector<FriendUnit> againPool = freshPool;
    if (!LoadGameFromBytes(written, again, againPool)) std::abort();
    Settles(written, SaveGameToBytes(again, againPool));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::SetUpGame();
        // Free party slots are of class 0: a short growth table keeps the
        // save that every failed read is compared with small.
        vecClass[0].m_nMaxLevel = 1;
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    std::span<const uint8_t> file(data + 1, size - 1);
    if (data[0] % 2 == 0)
        CheckProgress(file);
    else
        CheckSaveFile(file);
    return 0;
}
