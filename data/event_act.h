#pragma once
// One event command of a page, with its string parameters and the shop item
// list of command 13.
//
// Reading, writing and resetting leave the command sized to its entry of the
// command table and normalised. The normalisers clamp against the bounds of
// the stage the command is part of: a stage's events are read against the
// stage being loaded; the plain Read and Write use the global Stage and the
// database tables; ReadWith and WriteWith take bounds of the caller's.

#include <string>

#include "data/event_cmd.h"
#include "data/record.h"

// What the records of a stage are read and written against while they are
// part of one (the stage being loaded names itself): its bounds as they
// stand at that moment.
class EventBoundsContext : public RecordContext {
public:
    virtual EventBounds Bounds() const = 0;
};

// Bounds of the caller's, in place of a stage's.
class FixedEventBounds final : public EventBoundsContext {
public:
    explicit FixedEventBounds(const EventBounds& bounds) : m_bounds(bounds) {}
    EventBounds Bounds() const override { return m_bounds; }

private:
    EventBounds m_bounds;
};

// The bounds of the stage that context belongs to; without one, those of
// the global Stage and the loaded database tables.
EventBounds EventBoundsIn(const RecordContext* context);
// The bounds of the global Stage and the loaded database tables.
EventBounds CurrentEventBounds();

// The base of the event records: they read and write against given bounds too.
class EventRecord : public DescribedRecord {
public:
    void ReadWith(RecordReader& r, const EventBounds& bounds);
    void WriteWith(RecordWriter& w, const EventBounds& bounds);
};

// One string parameter of a command.
struct StringParam : Record<StringParam> {
    std::string m_str;

    void RegisterMembers(Layout& L, int nVersion) override;
};

// One item on sale in a command 13 list.
struct ShopItem : Record<ShopItem> {
    int32_t m_nItem = 1;  // Item.dat record number

    void RegisterMembers(Layout& L, int nVersion) override;
    // Item 1. (Item 1 is what the check against Item.dat gives as well.)
    void Reset();
};

struct EventAct : Record<EventAct, EventRecord> {
    int32_t m_nCmd = CMD_NONE;
    CheckedVector<int32_t> m_nValParam;
    CheckedVector<StringParam> m_vecStrParam;
    CheckedVector<ShopItem> m_vecShopItem;  // command 13 only; stored from version 84

    void RegisterMembers(Layout& L, int nVersion) override;

    // Command 0 with no parameters and no shop items.
    void Reset();
    // Sizes the two parameter lists to the command's counts (cutting from the
    // end, adding 0 and empty strings) and runs its normaliser. A command id
    // outside the table takes no parameters.
    void Setup(const EventBounds& bounds);

protected:
    // The command ids of older files brought up.
    void AfterRead(RecordReader& r, const RecordContext* context) override;
    void Repair(const RecordContext* context) override { Setup(EventBoundsIn(context)); }
};
