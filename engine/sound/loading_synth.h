#pragma once
// A synthesiser made on a thread of its own: loading a General MIDI SoundFont
// takes longer than the rest of the start-up, so the music manager starts it
// here and the first frame does not wait for it.
//
// Until the synthesiser is made, the sink is not Ready: the MIDI stream holds
// its clock and renders nothing, and the messages it would send are not sent,
// so a tune requested meanwhile starts from its beginning as soon as the
// synthesiser exists. A load that fails leaves the sink never ready (the
// music stays silent) and hands its reason to the report callback on the
// loading thread.
//
// Threads: the loading thread only makes the synthesiser and publishes it;
// every other call comes from the stream (the audio thread, or a closing
// stream under the mixer lock), and touches the synthesiser only once Ready
// said so. The destructor waits for the loading thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/midi_sink.h"

namespace sound {

class LoadingSynth final : public platform::audio::MidiSink {
public:
    // The synthesiser, or null with the reason why not.
    struct Made {
        std::unique_ptr<platform::audio::MidiSink> sink;
        std::string error;
    };
    using Load = std::function<Made()>;
    using Report = std::function<void(const std::string& error)>;

    LoadingSynth(Load load, Report report);
    ~LoadingSynth() override;
    LoadingSynth(const LoadingSynth&) = delete;
    LoadingSynth& operator=(const LoadingSynth&) = delete;

    void ShortMessage(uint32_t message) override;
    void SysEx(std::span<const uint8_t> body) override;
    void Silence() override;
    void ResetControllers() override;
    void Render(float* lr, size_t frames) override;
    bool Ready() const override;

    // The load has ended, made or failed.
    bool Finished() const;
    // Waits until the load has ended.
    void Wait();

private:
    platform::audio::MidiSink* Synth() const;

    std::unique_ptr<platform::audio::MidiSink> m_synth;  // written once, before m_ready
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_finished{false};
    std::thread m_loader;
};

}  // namespace sound
