/*
 * Logs sink calls for tests to read back. ShortMessage, SysEx, Silence and ResetControllers go
 * through Add, which stamps them with the frame count that Render moves on. One mutex guards list
 * and count, so tests may read while another thread renders.
 */
#include "engine/sound/midi_sink_doubles.h"

#include <algorithm>

namespace sound {

void NullSink::Render(float* lr, size_t frames) { std::fill(lr, lr + 2 * frames, 0.0f); }

namespace {
// Status bytes C0 to DF (program change, channel pressure) carry one data byte, so C5 gives 2 and
// 90 gives 3.
size_t ShortLength(uint8_t status) { return status >= 0xC0 && status <= 0xDF ? 2 : 3; }
}  // namespace

void RecordingSink::Add(Kind kind, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back({m_frames, kind, std::move(bytes)});
}

void RecordingSink::ShortMessage(uint32_t message) {
    auto status = static_cast<uint8_t>(message);
    // The status sits in the lowest byte: 0x7F3C90 is stored as 90 3C 7F.
    std::vector<uint8_t> bytes = {status, static_cast<uint8_t>(message >> 8), static_cast<uint8_t>(message >> 16)};
    bytes.resize(ShortLength(status));
    Add(Kind::Short, std::move(bytes));
}

void RecordingSink::SysEx(std::span<const uint8_t> body) {
    Add(Kind::SysEx, std::vector<uint8_t>(body.begin(), body.end()));
}

void RecordingSink::Silence() { Add(Kind::Silence, {}); }
void RecordingSink::ResetControllers() { Add(Kind::ResetControllers, {}); }

void RecordingSink::Render(float* lr, size_t frames) {
    std::fill(lr, lr + 2 * frames, 0.0f);
    std::lock_guard<std::mutex> guard(m_lock);
    m_frames += frames;
}

std::vector<RecordingSink::Event> RecordingSink::Events() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events;
}

std::vector<RecordingSink::Event> RecordingSink::Messages() const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Event> out;
    for (const Event& e : m_events)
        if (e.kind == Kind::Short || e.kind == Kind::SysEx) out.push_back(e);
    return out;
}

uint64_t RecordingSink::FramesRendered() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

void RecordingSink::Clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    // The frame count is kept, so later events are still stamped from the first Render on.
    m_events.clear();
}

}  // namespace sound
