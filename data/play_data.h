#pragma once
// The game progress: the state of one play-through that the party's units do
// not hold. Money, scout points, the item bag, the camp shop's goods, the
// hire and fallen lists, the world-map position and the location being
// played, 1000 progress flags, 256 game variables, the cycle count, the
// difficulty, the music names and a few interface choices. One global
// object, Play; a save file holds it followed by the party pool.
//
// Reading and writing both end or begin with Normalize, which brings the bag
// to one slot per Item.dat record and pulls the world position back onto the
// world map: a write changes the live object, and so does the validation of
// every unit in the two lists (their HP and SP become their maxima).

#include <string>

#include "data/friend_unit.h"
#include "data/item_slots.h"
#include "data/record.h"

constexpr int PLAY_SPARE_INTS = 64;
constexpr int PLAY_FLAGS = 1000;
constexpr int PLAY_VARIABLES = 256;
constexpr int32_t SHOP_GOODS_COUNT = 99;  // what an added shop item offers

// The slots of the four music names, in the order the files store them (not
// the music numbers of the music manager).
enum BgmNameSlot {
    BGMNAME_STAGE = 0,
    BGMNAME_BATTLE = 1,
    BGMNAME_WORLD = 2,  // the world map and the camp
    BGMNAME_TITLE = 3,
    BGMNAME_SLOTS = 4,
};

// What the progress checks its world position against: the world map's size
// and the avatar's start cell.
struct WorldArea {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nStartX = 0;
    int32_t m_nStartY = 0;
};
// The area of the game's world map.
WorldArea CurrentWorldArea();

// No world-map link is being played.
constexpr int32_t NO_WORLD_LINK = -1;

class PlayData : public Record<PlayData> {
public:
    PlayData();

    void RegisterMembers(Layout& L, int nVersion) override;

    // The stored members cleared and the three int lists brought to their
    // sizes (entries kept), flag 0 set, the land window on. The record lists
    // are left as they are: only the save-slot scan uses it, for the money
    // and scout points of each file.
    void Reset();
    // Against the game's world map and Item.dat.
    void Normalize();
    void Normalize(const WorldArea& world, int32_t itemCount);
    // The next cycle: counted, every flag but flag 0 cleared, the avatar back
    // at the start. Everything else stays.
    void StartNextCycle();
    void StartNextCycle(const WorldArea& world);
    void SetBgmNames(const std::string names[BGMNAME_SLOTS]);
    // An index outside the four names (damaged event data) changes nothing.
    void SetBgmName(int32_t index, const std::string& name);

    // --- the party pool and the waiting lists (1 on success, 0 on failure) ---

    // A regenerated copy of m into the first free party slot.
    int32_t JoinParty(const FriendUnit& m);
    // A regenerated copy of m at the end of the hire list; 0 for class 0.
    int32_t AddHireCandidate(const FriendUnit& m);
    // Every Friend.dat record flagged for the start, in table order.
    void AddInitialHireCandidates();
    // Hire-list entry index, unchanged, into the first free party slot; the
    // entry leaves the list, or, when it stays listed, is rebuilt from its
    // Friend.dat record and regenerated.
    int32_t HireUnit(int32_t index);
    // m's equipment goes back to the bag, its HP and SP are restored, and a
    // copy joins the fallen list. m keeps its party slot: the caller frees it.
    int32_t AddFallenUnit(FriendUnit& m);
    // Fallen-list entry index into the first free party slot, no longer
    // fallen; the entry leaves the list.
    int32_t ReviveUnit(int32_t index);

    // --- the item bag and the camp shop's goods ---

    // The first bag slot with an item of kind; 0 when none, as for slot 0.
    int32_t FindItemOfKind(int32_t kind) const;
    int32_t GetItemCount(int32_t item) const;
    int32_t AddItem(int32_t item, int32_t delta);
    void GetItemsOfKind(ItemSlotList& out, int32_t kind, bool bAppendEmpty) const;
    // A new item among the goods, 99 of it (at most its stack limit); 0 when
    // the goods hold it already.
    int32_t AddShopItem(int32_t item);
    void SortShopItems();

    int32_t m_nMoney = 0;  // every change keeps it within 0..999999
    int32_t m_nScout = 0;  // every change keeps them within 1..1000
    int32_t m_nWorldX = 0;
    int32_t m_nWorldY = 0;
    int32_t m_nClearFlag = 0;  // the flag the location being played sets on clear
    // The world-map link being played, as a place and a link index, set when
    // a stage is entered and read on its clear. The file keeps a 4-byte slot
    // for it that means nothing.
    int32_t m_nLinkPlace = NO_WORLD_LINK;
    int32_t m_nLinkIndex = NO_WORLD_LINK;
    LinkSlot m_LinkSlot;
    int32_t m_nCycle = 0;
    int32_t m_nDirection = 0;  // facing of the world-map avatar
    int32_t m_bRetreated = 0;  // the player left the stage by retreating
    int32_t m_nPrevX = 0;      // the avatar's cell before the current one
    int32_t m_nPrevY = 0;
    int32_t m_bLandInfo = 0;  // the stage shows the land window
    int32_t m_nSaveCursor = 0;
    int32_t m_nDifficulty = 0;
    std::string m_strBgm[BGMNAME_SLOTS];

    ItemSlotList m_vecItemBag;    // one slot per Item.dat record
    ItemSlotList m_vecShopGoods;  // sorted by item number
    CheckedVector<FriendUnit> m_vecHire;
    CheckedVector<FriendUnit> m_vecFallen;
    CheckedVector<int32_t> m_vecSpare64;
    CheckedVector<int32_t> m_vecFlag;  // flag 0 is always set
    CheckedVector<int32_t> m_vecVar;

protected:
    // The link dropped, the int lists brought to size, what older files lack
    // brought up, the memory Normalize is about to take charged to the reader.
    void AfterRead(RecordReader& r, const RecordContext* context) override;
    // Normalize, and the link's slot stored as 0.
    void Repair(const RecordContext* context) override;

private:
    void UpgradeOldFile(int nVersion);
    void BringIntListsToSize();
};
