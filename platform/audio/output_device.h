#pragma once
// The audio device behind the program's one output: opened at a rate, it
// pulls frames from a source (the mixer) on its own thread until it closes.
// platform/sdl_audio holds the real one; tests install recording ones.

#include <cstddef>
#include <string>

namespace platform::audio {

// What a device pulls frames from.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Writes frames of interleaved stereo (2 * frames floats), on the
    // device's thread.
    virtual void Render(float* lr, size_t frames) = 0;
};

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    // Opens the device paused, asking for wantRate. The rate obtained, or 0
    // with the reason in error.
    virtual int Open(int wantRate, std::string& error) = 0;
    // Starts pulling frames from source on the device's own thread.
    virtual void Start(FrameSource& source) = 0;
    // Stops pulling (no Render runs after it returns) and closes the device.
    virtual void Close() = 0;
};

}  // namespace platform::audio
