#pragma once
// What the game needs from the program around it: the blocking requests to
// the window thread, the application-active flag and the thread that runs
// event pages. The player program implements it over its window and threads;
// tests use a fake that answers on the calling thread.

#include <cstdint>

class Thread;

class PlayHost {
public:
    virtual ~PlayHost() = default;

    // Blocking: the window thread carries out the music request
    // (HandleMusicRequest) while the caller waits. Answered without playing
    // once the program is closing.
    virtual void SendMusicRequest(int32_t channel, int32_t number) = 0;
    // Blocking: the window thread restores the lost drawing device.
    virtual void SendDeviceRestore() = 0;
    // Whether the application is active (the game pauses while it is not).
    virtual bool IsActive() const = 0;
    // The thread that runs one event page of the stage at a time.
    virtual Thread& EventThread() = 0;
};
