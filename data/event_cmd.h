#pragma once
// The table of the 18 event commands: how many numeric and string
// parameters each takes, and the normalisers that keep parameters inside the
// tables they index.
//
// Every table indexed by a command id (this one, the normalisers, the stage
// scene's command handlers, the start event's effects) goes through
// FindEventCmd: an id outside 0..17 (only damaged data holds one) is kept as
// stored but takes no parameters and does nothing.

#include <array>
#include <cstdint>
#include <string>

struct EventAct;

enum EventCmdId {
    CMD_NONE = 0,
    CMD_MESSAGE = 1,
    CMD_WAIT = 2,  // frames at 60 frames per second
    CMD_CURSOR_MOVE = 3,
    CMD_ENEMY_GROUP = 4,
    CMD_EVENT_VALUE = 5,  // the running event's own variable
    CMD_VARIABLE = 6,
    CMD_MAP_CHIP = 7,
    CMD_EVENT_GRAPHIC = 8,
    CMD_BGM = 9,
    CMD_STATUS = 10,
    CMD_MONEY = 11,
    CMD_ITEM = 12,
    CMD_SHOP = 13,
    CMD_HIRE_LIST = 14,
    CMD_PARTY = 15,
    CMD_STAGE_CLEAR = 16,
    CMD_GAME_OVER = 17,
    EVENT_CMD_COUNT = 18,
};

// Command 3's p0.
enum CursorTarget {
    CURSOR_THIS_EVENT = 0,
    CURSOR_LEADER = 1,
    CURSOR_POS_GROUP = 2,  // the group's representative point
    CURSOR_COORDS = 3,
};

// Where units are looked for: a page's target area, command 10's p1 and
// command 7's p0.
enum TargetArea {
    AREA_NONE = 0,
    AREA_WHOLE_MAP = 1,
    AREA_EVENT_CELL = 2,
    AREA_POS_GROUP = 3,
};

// Which units: a page's target kind and command 10's p2.
enum TargetKind {
    TARGET_ANY = 0,
    TARGET_ALLY = 1,
    TARGET_ENEMY = 2,
    TARGET_ACTING = 3,
    TARGET_LEADER = 4,
    TARGET_HOLDER = 5,
};

struct EventCmdDef {
    std::string name;  // CP932, as the game data names the command
    int32_t nNumParams;
    int32_t nStrParams;
};

// Built once, on first use, and never changed.
const std::array<EventCmdDef, EVENT_CMD_COUNT>& EventCmdTable();

// The one range check of command ids: the entry, or null outside 0..17.
const EventCmdDef* FindEventCmd(int32_t id);

// What the normalisers clamp against: the stage's width, height and position
// group count, and the sizes of Land.dat, Item.dat and Friend.dat.
struct EventBounds {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nPosGroups = 0;
    int32_t nLands = 0;
    int32_t nItems = 0;
    int32_t nFriends = 0;
};

using CmdNormalizer = void (*)(EventAct&, const EventBounds&);

void NormalizeCmdCursorMove(EventAct& act, const EventBounds& b);
void NormalizeCmdMapChip(EventAct& act, const EventBounds& b);
void NormalizeCmdStatus(EventAct& act, const EventBounds& b);
void NormalizeCmdItem(EventAct& act, const EventBounds& b);
void NormalizeCmdShop(EventAct& act, const EventBounds& b);
void NormalizeCmdCharacter(EventAct& act, const EventBounds& b);

// Indexed by command id; empty for commands without a normaliser.
extern const CmdNormalizer CmdNormalizeTable[EVENT_CMD_COUNT];

// p into lo..hi, the low bound tested first: when hi < lo, a value not below
// lo ends at hi.
void ClampParam(int32_t& p, int32_t lo, int32_t hi);
