#pragma once
// Event commands and pages for the sample's stages, and its start event.
//
// Every command is built with exactly the parameters its entry of the
// command table takes, each inside the range its normaliser keeps, so the
// writers size and clamp nothing (a parameter a command does not look at is
// given a value in range all the same: group parameters 1, cells 0).

#include <initializer_list>

#include "data/map_event.h"
#include "data/unit_parts.h"
#include "data/variables.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {

// --- the 18 commands, by id ---------------------------------------------------
EventAct NoOp();                                                                // 0
EventAct Message(const char* utf8Text);                                         // 1
EventAct Wait(int32_t frames);                                                  // 2
EventAct CursorToEvent();                                                       // 3
EventAct CursorToLeader();                                                      // 3
EventAct CursorToGroup(int32_t group);                                          // 3
EventAct CursorToCell(int32_t x, int32_t y);                                    // 3
EventAct SwitchEnemyGroup(int32_t group, bool present);                         // 4
EventAct ChangeEventValue(VariableOperation op, int32_t operand);               // 5
EventAct ChangeVariable(int32_t index, VariableOperation op, int32_t operand);  // 6
EventAct ChangeGroupLand(int32_t group, Land from, Land to);                    // 7
EventAct ChangeGraphic(EventGraphic graphic);                                   // 8
EventAct ChangeMusic(int32_t slot, const char* gamePath);                       // 9
// Command 10 on the page's own targets: the stat (HP or SP) raised by a
// percentage of its maximum.
EventAct RestoreTargets(StatIndex stat, int32_t percent);                  // 10
EventAct GiveMoney(int32_t amount);                                        // 11
EventAct GiveItem(Item item, int32_t count);                               // 12
EventAct OpenShop(bool stockCampShop, std::initializer_list<Item> goods);  // 13
EventAct ChangeHireList(Friend who, int32_t count);                        // 14
EventAct ChangeParty(Friend who, int32_t count);                           // 15
EventAct ClearStage();                                                     // 16
EventAct EndInGameOver();                                                  // 17

// --- pages -----------------------------------------------------------------------
// A page tried at trigger, showing graphic while it is the event's active
// page; the other builders add one condition each.
EventPage Page(EventTrigger trigger, EventGraphic graphic, std::initializer_list<EventAct> acts);
EventPage WithUnits(EventPage page, TargetArea area, TargetKind kind,
                    TargetPresence presence = PRESENCE_THERE, int32_t group = 0);
EventPage OnTurn(EventPage page, int32_t turn);
EventPage IfEventValue(EventPage page, Comparison compare, int32_t operand);
EventPage IfVariable(EventPage page, int32_t index, Comparison compare, int32_t operand);
EventPage NotOnReplay(EventPage page);
// The name a special-command page gives the unit menu's command.
EventPage Named(EventPage page, const char* utf8Name);

// A map event on a cell; held: carried by the unit that starts on the cell.
MapEvent MakeEvent(const char* utf8Name, int32_t x, int32_t y,
                   std::initializer_list<EventPage> pages, bool held = false);

// StartEvent.dat: the first members, money and items of a new game. Its
// commands index only Item.dat and Friend.dat.
MapEvent SampleStartEvent();

}  // namespace sample
