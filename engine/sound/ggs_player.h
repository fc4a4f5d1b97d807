#pragma once
// The run-time MIDI library does not exist on this platform. Its binding
// reports it missing (Load keeps the library's inverted result: 1 = missing),
// so GgsPlayer::Init fails and the music manager plays MIDI through its own
// player, as it does on a machine without the library.

class GGS4Dll {
public:
    // 1 when the library is missing, 0 when it is loaded.
    static int Load() { return 1; }
};

class GgsPlayer {
public:
    // 1 when the library is bound and its device open.
    int Init() { return GGS4Dll::Load() == 0 ? 1 : 0; }
};
