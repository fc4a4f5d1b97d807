#pragma once
// The game's own data file paths, relative to the game folder, in the
// original backslash form (the resolver splits them).

enum DataFileIndex {
    DATAFILE_EDIT_CONFIG = 0,  // 0 to 3 belong to the authoring tool; never opened here
    DATAFILE_GVAL_INFO,
    DATAFILE_DEFAULT_PLT,
    DATAFILE_DEFAULT_WPLT,
    DATAFILE_WORLD_MAP,
    DATAFILE_START_EVENT,
    DATAFILE_CLASS,
    DATAFILE_FRIEND,
    DATAFILE_ENEMY,
    DATAFILE_SKILL,
    DATAFILE_ITEM,
    DATAFILE_LAND,
    DATAFILE_SYSTEM,
    DATAFILE_BOOT,
    DATAFILE_WINDOW,
    DATAFILE_COUNT
};

inline constexpr const char* DataFileName[DATAFILE_COUNT] = {
    "data\\EditConfig.dat",
    "data\\GValInfo.dat",
    "data\\plt\\Default.plt",
    "data\\wplt\\Default.wplt",
    "data\\database\\WorldMap.dat",
    "data\\database\\StartEvent.dat",
    "data\\database\\Class.dat",
    "data\\database\\Friend.dat",
    "data\\database\\Enemy.dat",
    "data\\database\\Skill.dat",
    "data\\database\\Item.dat",
    "data\\database\\Land.dat",
    "data\\database\\System.dat",
    "user_data\\Boot.dat",
    "user_data\\Window.dat",
};

// Only "stg" is used: the extension of stage files.
inline constexpr const char* DataFileExt[3] = {"stg", "plt", "wplt"};

// Prefix of the save file names ("user_data\SaveData01.dat" ...).
inline constexpr const char* SaveDataDir = "user_data\\SaveData";
