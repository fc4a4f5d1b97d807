/*
 * Builds a synthesiser on a second thread and forwards calls to it once it exists. The constructor
 * starts the load, and the forwarding methods go through Synth, which gives null until the ready
 * flag is set. Until then messages are dropped and Render writes silence.
 */
#include "engine/sound/loading_synth.h"

#include <cstring>

namespace sound {

LoadingSynth::LoadingSynth(Load load, Report report) {
    m_loader = std::thread([this, load = std::move(load), report = std::move(report)] {
        Made made = load ? load() : Made{nullptr, "no synthesiser"};
        if (made.sink) {
            m_synth = std::move(made.sink);
            // The release store comes after m_synth is written and pairs with the acquire load in
            // Ready, so a thread that sees true also sees the finished pointer.
            m_ready.store(true, std::memory_order_release);
        } else if (report) {
            report(made.error);
        }
        m_finished.store(true, std::memory_order_release);
    });
}

LoadingSynth::~LoadingSynth() { Wait(); }

void LoadingSynth::Wait() {
    if (m_loader.joinable()) m_loader.join();
}

bool LoadingSynth::Ready() const { return m_ready.load(std::memory_order_acquire); }
bool LoadingSynth::Finished() const { return m_finished.load(std::memory_order_acquire); }

platform::audio::MidiSink* LoadingSynth::Synth() const { return Ready() ? m_synth.get() : nullptr; }

void LoadingSynth::ShortMessage(uint32_t message) {
    if (auto* synth = Synth()) synth->ShortMessage(message);
}

void LoadingSynth::SysEx(std::span<const uint8_t> body) {
    if (auto* synth = Synth()) synth->SysEx(body);
}

void LoadingSynth::Silence() {
    if (auto* synth = Synth()) synth->Silence();
}

void LoadingSynth::ResetControllers() {
    if (auto* synth = Synth()) synth->ResetControllers();
}

// A frame is two floats, so 512 frames without a synthesiser clear 512 * 2 * 4 = 4096 bytes.
void LoadingSynth::Render(float* lr, size_t frames) {
    if (auto* synth = Synth())
        synth->Render(lr, frames);
    else
        std::memset(lr, 0, frames * 2 * sizeof(float));
}

}  // namespace sound
