/*
 * Feeds a MIDI file to a stream device piece by piece. QueueBuffer fills the current buffer from
 * the read position, queues it and moves on to the other; the notice that comes back through the
 * pump calls it again until the image is used up. The end event stops and rewinds the tune, then
 * restarts it when looping. PlayLocked, StopLocked and QueueBuffer expect m_Lock to be held,
 * because it is not recursive and the pump's thread uses them too.
 */
#include "engine/sound/smfplay.h"

#include "engine/sound/stream_buffer.h"
#include "engine/util/log.h"
#include "engine/util/text.h"
#include "platform/sjis.h"

smfplay::smfplay(const std::string& file, const SmfOutput& output) : MidiFile(file) {
    if (HasImage()) Open(output);
}

bool smfplay::Open(const SmfOutput& output) {
    m_nCurrentBuffer = 0;
    for (int i = 0; i < kBufferCount; ++i) {
        m_Buffers[i].assign(kBufferSize, 0);
        m_Headers[i] = sound::MidiHeader{};
        m_Headers[i].data = m_Buffers[i].data();
        m_Headers[i].bufferLength = kBufferSize;
        m_Headers[i].user = static_cast<uintptr_t>(i);
    }

    // The pump starts before the stream opens because the stream's callback posts into it through
    // a raw pointer. The pump must therefore outlive the stream.
    m_lpPump = output.makePump ? output.makePump() : std::make_unique<ThreadPump>();
    if (!m_lpPump || !m_lpPump->Start([this](const sound::MidiNotice& n) { HandleNotice(n); })) {
        ReportLogAndTrace("Midi %s Open %s", m_strName.c_str(), "cannot start the callback thread");
        m_lpPump.reset();
        return false;
    }

    auto stream = std::make_unique<sound::MidiStream>();
    CallbackPump* pump = m_lpPump.get();
    int result = output.sink ? stream->Open(output.mixer, output.sink,
                                            [pump](const sound::MidiNotice& n) { pump->Post(n); })
                             : output.missingSinkResult;
    if (result != sound::kMidiOk) {
        // The player stays usable as an object without a stream: Play then only records the loop
        // flag, and Stop does nothing.
        LogStreamFailure("Midi %s Open %s", result);
        return false;
    }
    m_lpStream = std::move(stream);
    result = m_lpStream->SetTimeDiv(Division());
    if (result != sound::kMidiOk) LogStreamFailure("Midi %s Property %s", result);

    std::lock_guard<std::mutex> guard(m_Lock);
    m_nReadPos = kSmfImageHeader;
    m_nState = 0;
    // One buffer is queued while still stopped, so the first Play has data ready; PlayLocked adds
    // the second.
    QueueBuffer();
    return true;
}

smfplay::~smfplay() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bClosing = true;
    }
    // The lock is released before this join. HandleNotice may be waiting for it on the pump's
    // thread, and joining while holding it would deadlock.
    if (m_lpPump) m_lpPump->Quit();
    if (m_lpStream) {
        int result = m_lpStream->Reset();
        if (result != sound::kMidiOk) LogStreamFailure("Midi %s Reset %s", result);
        for (sound::MidiHeader& header : m_Headers) {
            result = m_lpStream->Unprepare(header);
            if (result != sound::kMidiOk) LogStreamFailure("Midi %s Unprepare %s", result);
        }
        result = m_lpStream->Close();
        if (result != sound::kMidiOk) LogStreamFailure("Midi %s Close %s", result);
        m_lpStream.reset();
    }
    // Last, because the stream's callback pointed at this pump until the stream was destroyed.
    m_lpPump.reset();
}

std::string smfplay::GetErrorText(int result) { return sound::MidiErrorText(result); }

void smfplay::LogStreamFailure(const char* format, int result) {
    ReportLogAndTrace(format, m_strName.c_str(), GetErrorText(result).c_str());
}

void smfplay::Play(int loop) {
    std::lock_guard<std::mutex> guard(m_Lock);
    PlayLocked(loop);
}

void smfplay::Stop(int pause) {
    std::lock_guard<std::mutex> guard(m_Lock);
    StopLocked(pause);
}

void smfplay::PlayLocked(int loop) {
    if (!HasImage()) return;
    // The loop flag is stored before the early return, so calling Play on a playing tune changes
    // only whether it repeats.
    m_bLoop = loop;
    if (!m_lpStream || m_nState == 1) return;
    int result = m_lpStream->Restart();
    if (result != sound::kMidiOk) LogStreamFailure("Midi %s Restart %s", result);
    int previous = m_nState;
    m_nState = 1;
    // Only a start from stopped needs the second buffer here. After a pause (previous is 2),
    // refilling goes on from the notices.
    if (previous == 0 && !AtEnd()) QueueBuffer();
}

void smfplay::StopLocked(int pause) {
    if (!HasImage() || !m_lpStream) return;
    if (pause == 0) {
        int result = m_lpStream->Stop();
        if (result != sound::kMidiOk) LogStreamFailure("Midi %s Stop %s", result);
        m_nState = 0;
        m_nReadPos = kSmfImageHeader;
        // Delta time carried over from the old position must not delay the first event after the
        // rewind.
        m_nPendingDelta = 0;
        QueueBuffer();
    } else if (m_nState == 1) {
        int result = m_lpStream->Pause();
        if (result != sound::kMidiOk) LogStreamFailure("Midi %s Pause %s", result);
        m_nState = 2;
    }
}

void smfplay::QueueBuffer() {
    if (AtEnd()) return;
    sound::MidiHeader& header = m_Headers[m_nCurrentBuffer];
    // The stream still owns a queued buffer, so filling it now would overwrite events waiting to
    // be played. The index stays put, and a later call tries the same buffer again.
    if (m_lpStream->Flags(header) & sound::MHDR_INQUEUE) return;
    FillBuffer(header);
    if (header.bytesRecorded == 0) return;  // never queue an empty buffer
    int result = m_lpStream->Prepare(header);
    if (result != sound::kMidiOk) LogStreamFailure("Midi %s Prepare %s", result);
    result = m_lpStream->Out(header);
    if (result != sound::kMidiOk) LogStreamFailure("Midi %s Out %s", result);
    m_nCurrentBuffer = (m_nCurrentBuffer + 1) % kBufferCount;
}

void smfplay::FillBuffer(sound::MidiHeader& header) {
    // The fill reports where it stopped and the delta time not yet written, and both feed the next
    // fill, so timing carries across the buffer boundary.
    StreamFill fill = FillStreamBuffer(Image(), m_nReadPos, ImageEnd(), m_nPendingDelta,
                                       std::span<uint8_t>(header.data, header.bufferLength));
    for (uint32_t i = 0; i < fill.dropped; ++i)
        ReportLogAndTrace(sjis::SJ("Midi %s バッファに入らないイベントを飛ばしました").c_str(), m_strName.c_str());
    m_nReadPos = fill.readPos;
    m_nPendingDelta = fill.pendingDelta;
    header.bytesRecorded = fill.bytesUsed;
    header.flags = 0;
    header.offset = 0;
}

void smfplay::HandleNotice(const sound::MidiNotice& notice) {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_bClosing || !m_lpStream || notice.kind != sound::MidiNotice::Kind::Position) return;
    if (notice.event == kSmfEndEvent) {
        // An end that arrives after a pause or a stop is stale: the tune
        // must stay silent.
        if (m_nState != 1) return;
        // Stopping rewinds and queues the first buffer with the state at 0. PlayLocked then takes
        // its start-from-stopped path and queues the second, exactly as for a first play.
        StopLocked(0);
        if (m_bLoop) PlayLocked(m_bLoop);
    } else if (!AtEnd()) {
        // Any other position event means that a buffer has been played, so the next piece is
        // queued.
        QueueBuffer();
    }
}

int32_t smfplay::State() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_nState;
}

bool smfplay::HasStream() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_lpStream != nullptr;
}

uint32_t smfplay::ReadPosition() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_nReadPos;
}

void SmfPlayerList::SetSlotCount(int n) {
    // Existing players are deleted even when the count stays the same. A negative count gives no
    // slots.
    DeleteAll();
    m_Slots.clear();
    m_Slots.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

int SmfPlayerList::PlayFile(int channel, const std::string& file, int loop) {
    // The old tune is gone before the new file is checked, so a wrong extension or an unreadable
    // file leaves silence, not the previous tune.
    StopAll(1);
    DeleteAll();
    std::string ext;
    if (!GetExt(ext, file) || ext != "mid") return 0;
    std::unique_ptr<smfplay>& slot = m_Slots[channel];
    slot = std::make_unique<smfplay>(file, m_Output);
    // A 1 result means that the file was loaded, not that it is heard: a player whose stream
    // failed to open also gets this far.
    if (!slot->HasImage()) return 0;
    slot->Play(loop);
    return 1;
}

void SmfPlayerList::StopAll(int pause) {
    for (auto& player : m_Slots)
        if (player) player->Stop(pause);
}

void SmfPlayerList::DeleteAll() {
    for (auto& player : m_Slots) player.reset();
}

smfplay* SmfPlayerList::Player(int channel) {
    return m_Slots.InRange(channel) ? m_Slots[channel].get() : nullptr;
}
