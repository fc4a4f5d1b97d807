#pragma once
// The one order in which the program's long-lived objects are built before
// the entry point runs (lower numbers first) and destroyed, in the reverse
// order, after it returns. The objects are defined beside the code that owns
// them, in several files and libraries; C++ orders construction only within
// a file, so every definition carries its number here (GAME_GLOBAL_ORDER)
// and the toolchain builds them in this order whatever the link order.
//
// What depends on the order:
// - the drawing layer's own records (screen surfaces, the surface list, the
//   font list, batches, palettes) outlive the numbered surfaces and fonts
//   that refer to them;
// - the fonts come after the surfaces they draw from and into, so they are
//   destroyed (and let go of those surfaces) first;
// - the definitions are filled from their built-in tables right after they
//   are built (same number, defined just after);
// - the start event's records check themselves against the stage's sizes
//   when they are built, so the stage comes first;
// - the scene manager comes last: a scene still alive at the end releases
//   its surfaces while they exist.
//
// The main window and the game and event threads are members of the
// program's application object, built at the start of its run and gone
// before any of these.

#define GAME_GLOBAL_ORDER(n) __attribute__((init_priority(n)))

enum GlobalOrder : int {
    ORDER_DRAWING_LAYER = 1001,  // the drawing layer's own records
    ORDER_MENU_CURSOR = 1004,
    ORDER_SURFACES = 1005,
    ORDER_FONTS = 1006,
    ORDER_SURFACE_DEFS = 1007,
    ORDER_FONT_DESCS = 1008,
    ORDER_SE_GROPES = 1009,
    ORDER_SOUND_LIST = 1010,
    ORDER_BGM = 1011,
    ORDER_SYSTEM_DATA = 1012,
    ORDER_CLASSES = 1013,
    ORDER_PARTY = 1014,
    ORDER_FRIENDS = 1015,
    ORDER_SKILLS = 1016,
    ORDER_ITEMS = 1017,
    ORDER_LANDS = 1018,
    ORDER_STAGE = 1019,
    ORDER_WORLD_MAP = 1020,
    ORDER_START_EVENT = 1021,
    ORDER_PLAY = 1022,
    ORDER_SAVE_SLOTS = 1023,
    ORDER_PADS = 1024,
    ORDER_KEY_CONFIG = 1025,
    ORDER_SETTINGS = 1026,
    ORDER_BATTLE_SOUND = 1027,  // the battle's action sound, after the sound layer's objects
    ORDER_SCENE_MANAGER = 1030,
};
