/*
 * Builds and parses the image of a saved game, and names the file it belongs in. Saving writes the
 * version, the progress and the party in that order, and loading must consume them in the same
 * order, since nothing in the stream marks where a part begins. Loading works on copies and moves
 * them into the live objects as its last step.
 */
#include "data/save_file.h"

#include "data/data_paths.h"
#include "data/globals.h"

void IntToString(std::string& out, int32_t nValue, int32_t nMinDigits, int32_t bKeepZeros,
                 int32_t bPlus) {
    // The magnitude in 64 bits: INT_MIN has no positive int32.
    const uint64_t magnitude = nValue < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(nValue))
                                          : static_cast<uint64_t>(nValue);
    std::string digits = std::to_string(magnitude);
    // The width counts digits only, as the sign is added later: -5 with three digits gives "-005",
    // or "-  5" when zeros are blanked. The signed comparison makes a zero or negative width add
    // nothing.
    if (nMinDigits > static_cast<int32_t>(digits.size()))
        digits.insert(0, static_cast<size_t>(nMinDigits) - digits.size(), '0');
    if (!bKeepZeros)
        for (size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i) digits[i] = ' ';
    out.clear();
    if (nValue < 0)
        out = "-";
    else if (bPlus)
        out = "+";
    out += digits;
}

std::string MakeSaveFileName(int32_t slot) {
    std::string number;
    IntToString(number, slot + 1, 2, 1, 0);
    return std::string(SaveDataDir) + number + ".dat";
}

std::vector<uint8_t> SaveGameToBytes(PlayData& play, CheckedVector<FriendUnit>& pool) {
    RecordWriter w;
    w.I32(DATA_VERSION);
    play.Write(w);
    WriteRecordList(w, pool);
    return w.Take();
}

namespace {

FriendUnit FreeSlot() {
    FriendUnit slot;
    slot.m_nClass = 0;
    return slot;
}

}  // namespace

bool ReadPartyPool(RecordReader& r, CheckedVector<FriendUnit>& pool, uint32_t* storedCount) {
    // Members past the pool are read and dropped: they take no memory.
    auto n = r.RecordCount(kMinRecordBytes, 0, "party count");
    if (!n) return false;
    // The pool is always 64 slots: the party grid and every pool operation
    // count on it.
    pool.resize(PARTY_SLOTS, FreeSlot());
    // A count of 70 fills the 64 slots and drops 6 members; a count of 40 fills 40, and the loop
    // below frees slots 40 to 63. A failure midway leaves the pool partly read, so callers that
    // need the old one must pass a copy.
    for (uint32_t i = 0; i < *n; ++i) {
        if (i < PARTY_SLOTS) {
            pool[i].Read(r);
        } else {
            FriendUnit surplus;
            surplus.Read(r);
        }
        if (r.Failed()) return false;
    }
    for (uint32_t i = *n; i < PARTY_SLOTS; ++i) pool[i] = FreeSlot();
    if (storedCount) *storedCount = *n;
    return true;
}

bool LoadGameFromBytes(std::span<const uint8_t> bytes, PlayData& play,
                       CheckedVector<FriendUnit>& pool, std::string* error,
                       uint32_t* storedPartyCount) {
    if (bytes.size() < 4) {
        if (error) *error = "offset 0: version: file ends early";
        return false;
    }
    RecordReader head(bytes, 0);
    // The version has to be known when the reader is built, hence the separate reader for the
    // first word. This one still spans the whole file, so its error offsets count from the file's
    // start.
    RecordReader r(bytes, head.I32("version"), 4);
    PlayData playCopy = play;
    CheckedVector<FriendUnit> poolCopy = pool;
    playCopy.Read(r);
    // The result can be ignored: ReadPartyPool returns false only once r has failed, which the
    // next line tests.
    if (!r.Failed()) ReadPartyPool(r, poolCopy, storedPartyCount);
    if (r.Failed()) {
        if (error) *error = r.Error();
        return false;
    }
    play = std::move(playCopy);
    pool = std::move(poolCopy);
    return true;
}
