/*
 * Counts the holders of one shared mixer and keeps the installed device running only while that
 * count is above zero. The first acquisition opens the device, builds the mixer at the rate it
 * reports and starts it; the last release undoes this. One mutex covers each public call, so
 * count, device and mixer change together.
 */
#include "engine/sound/output.h"

#include <mutex>

namespace sound {
namespace {

struct Output {
    std::mutex lock;
    std::unique_ptr<platform::audio::OutputDevice> device;
    std::shared_ptr<Mixer> mixer;
    int holders = 0;
    bool deviceOpen = false;
};

// Never destroyed: global destructors run after the display library has shut
// down, and must not touch the device.
Output& State() {
    static Output* output = new Output;
    return *output;
}

}  // namespace

void InstallOutputDevice(std::unique_ptr<platform::audio::OutputDevice> device) {
    Output& out = State();
    std::lock_guard<std::mutex> guard(out.lock);
    if (out.deviceOpen) out.device->Close();
    out.deviceOpen = false;
    out.device = std::move(device);
}

std::shared_ptr<Mixer> AcquireOutput(std::string* error) {
    Output& out = State();
    std::lock_guard<std::mutex> guard(out.lock);
    if (out.holders == 0) {
        int rate = kPreferredRate;
        if (out.device) {
            std::string reason;
            rate = out.device->Open(kPreferredRate, reason);
            // A failed open leaves the count at 0 and no mixer, so the next caller tries again.
            // The failed caller holds nothing to release.
            if (rate <= 0) {
                if (error) *error = reason;
                return nullptr;
            }
        }
        out.mixer = std::make_shared<Mixer>(rate);
        if (out.device) {
            out.device->Start(*out.mixer);
            out.deviceOpen = true;
        }
    }
    ++out.holders;
    return out.mixer;
}

void ReleaseOutput() {
    Output& out = State();
    std::lock_guard<std::mutex> guard(out.lock);
    if (out.holders == 0) return;
    if (--out.holders > 0) return;
    // Start was given a reference to the mixer, so the device is closed before the mixer is let
    // go.
    if (out.deviceOpen) out.device->Close();
    out.deviceOpen = false;
    out.mixer.reset();
}

std::shared_ptr<Mixer> CurrentMixer() {
    Output& out = State();
    std::lock_guard<std::mutex> guard(out.lock);
    return out.mixer;
}

}  // namespace sound
