#pragma once
// The program's one audio output: a mixer, and the device that pulls frames
// from it.
//
// The sound effects and the music manager each hold the output while they
// run (AcquireOutput ... ReleaseOutput); the device closes when the last of
// them lets go, whichever that is. The application installs the real device
// before the first user acquires it; without one (tests, tools) the output is
// a mixer that nothing pulls, and whoever wants samples calls Render.

#include <memory>
#include <string>

#include "engine/sound/mixer.h"
#include "platform/audio/output_device.h"

namespace sound {

// Replaces the device used from the next first acquisition on (null: none).
void InstallOutputDevice(std::unique_ptr<platform::audio::OutputDevice> device);

// Takes one hold on the output, opening it for the first holder. Null, with
// the device's reason in error, when the device does not open.
std::shared_ptr<Mixer> AcquireOutput(std::string* error = nullptr);
// Lets one hold go; the last one closes the device.
void ReleaseOutput();

// The mixer of the open output, or null.
std::shared_ptr<Mixer> CurrentMixer();

}  // namespace sound
