#include "data/save_slots.h"

#include "data/globals.h"
#include "data/save_file.h"
#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"

void SaveSlotInfo::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_bExists", &m_bExists);
    L.AddInts("m_nMoney", &m_nMoney);
    L.AddInts("m_nScout", &m_nScout);
}

void SaveSlotInfo::SetFrom(const PlayData& play) {
    m_bExists = 1;
    m_nMoney = play.m_nMoney;
    m_nScout = play.m_nScout;
}

void PrepareSaveSlots() { vecSaveSlot.assign(SAVE_SLOTS, SaveSlotInfo{}); }

bool SaveToSlot(int32_t slot) {
    const std::string name = MakeSaveFileName(slot);
    const std::vector<uint8_t> bytes = SaveGameToBytes(Play, vecParty);
    // Start-up made the folder; someone may have removed it since.
    platform::GameFolder().CreateFolder("user_data");
    if (!WriteDataFile(name, bytes)) {
        ReportLogAndBox("%s%s", name.c_str(), sjis::SJ(" のセーブに失敗！").c_str());
        return false;
    }
    vecSaveSlot[slot].SetFrom(Play);
    return true;
}

bool LoadFromSlot(int32_t slot) {
    const std::string name = MakeSaveFileName(slot);
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(name, bytes)) return false;
    std::string error;
    uint32_t partyCount = PARTY_SLOTS;
    if (!LoadGameFromBytes(bytes, Play, vecParty, &error, &partyCount)) {
        ReportDamagedFile(name, error);
        return false;
    }
    if (partyCount != PARTY_SLOTS)
        ReportLog("%s : %u party slots, taken as %d", name.c_str(), partyCount, PARTY_SLOTS);
    return true;
}

void ScanSaveSlots(CheckedVector<SaveSlotInfo>& slots) {
    // One progress object serves every slot, as the scan needs only the
    // money and scout points, which every version stores.
    PlayData progress;
    progress.Reset();
    for (int32_t s = 0; s < slots.Size(); ++s) {
        const std::string name = MakeSaveFileName(s);
        std::vector<uint8_t> bytes;
        if (!ReadDataFile(name, bytes)) {
            slots[s].m_bExists = 0;
            continue;
        }
        // The party part is not read; the progress part must be whole.
        std::string error;
        if (!progress.LoadFromBytes(bytes, false, &error)) {
            ReportDamagedFile(name, error);
            slots[s].m_bExists = 0;
            continue;
        }
        slots[s].SetFrom(progress);
    }
}
