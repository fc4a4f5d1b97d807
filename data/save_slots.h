#pragma once
// The 99 save slots: their summaries for the slot list, saving the game into
// a slot and loading it back.
//
// Saving writes the whole file to a temporary file, syncs it and renames it
// over the slot's file, so a failed save (a full disk, a crash) leaves the
// old save as it was; the slot's summary changes only when the save
// succeeded. Loading commits only a complete read.

#include <cstdint>

#include "data/record.h"

class PlayData;
struct SurfaceData;

// The summary of one slot; never written to a file.
struct SaveSlotInfo : Record<SaveSlotInfo> {
    int32_t m_bExists = 0;  // the slot's file exists (and its progress reads)
    int32_t m_nMoney = 0;
    int32_t m_nScout = 0;

    void RegisterMembers(Layout& L, int nVersion) override;
    // Exists, with the progress's money and scout points.
    void SetFrom(const PlayData& play);
    // "%dS %dP" with the money and scout points in the first font; nothing
    // for a slot without a save (save_list_draw.cpp).
    void Draw(SurfaceData& dst, int32_t x, int32_t y) const;
};

// Start-up: vecSaveSlot := 99 cleared summaries.
void PrepareSaveSlots();

// Saves Play and the party pool into slot (0 to 98), re-creating the
// user_data folder when it is missing. On success the slot's summary is set
// from Play; on failure the old file and the summary stay, the failure is
// written to the report log and shown, and false is returned.
bool SaveToSlot(int32_t slot);

// Loads slot's file into Play and the party pool. False, with nothing
// changed, when the file does not exist or does not read whole (a damaged
// file is written to the report log).
bool LoadFromSlot(int32_t slot);

// Refreshes every summary in slots from the slot files: a slot whose file is
// missing, or whose progress does not read, is marked as not existing (a
// damaged file is written to the report log).
void ScanSaveSlots(CheckedVector<SaveSlotInfo>& slots);

// The slot list of the save and load menus (save_list_draw.cpp): a window
// 320 pixels wide with the title row "    セーブデータ" over rows rows, each
// with the slot's number and summary, from slot first on, a line under
// every row but the last. A row past the last slot keeps its line and shows
// nothing, and every row after it neither; a row before the first slot shows
// only its line.
void DrawSaveList(SurfaceData& dst, int32_t x, int32_t y, const CheckedVector<SaveSlotInfo>& slots,
                  int32_t first, int32_t rows);
