/*
 * Switches music between a set of Ogg voices, with m_nPlaying as the index of the current channel
 * or -1. Play and Resume both call Stop before they start a channel, which keeps two tunes from
 * sounding together. Init must come before CreatePlayers, since the voices are built on the mixer.
 */
#include "engine/sound/ogg_player.h"

#include <algorithm>

#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"

int OggPlayer::Init(std::shared_ptr<sound::Mixer> mixer) {
    m_lpMixer = std::move(mixer);
    if (!m_lpMixer) {
        ErrorBoxF("%s", sjis::SJ("oggの初期化に失敗！").c_str());
        return 0;
    }
    return 1;
}

int OggPlayer::CreatePlayers(int n) {
    m_Players.clear();
    m_nPlaying = -1;
    if (!m_lpMixer) return 0;
    m_Players.resize(static_cast<size_t>(std::max(n, 0)));
    for (auto& player : m_Players) player = std::make_unique<sound::OggVoice>(m_lpMixer);
    return 1;
}

int OggPlayer::Play(int channel, const BgmEntry& entry, int loop, int32_t volume) {
    // An empty name returns before Stop, so the current tune plays on.
    if (entry.m_szFile.empty()) return 0;
    Stop();
    if (!m_lpMixer || !m_Players[channel]) return 0;  // Ogg is unavailable
    sound::OggVoice& player = *m_Players[channel];
    // Dropped before the read, so that after a failed load the channel is empty and Resume cannot
    // bring back the old tune.
    player.Drop();
    // Read and opened here, on the caller's thread: the mixer only ever sees
    // a finished decoder.
    auto bytes = platform::ReadGameFile(entry.m_szFile);
    if (!bytes || !player.Load(std::move(*bytes))) {
        ReportLog(sjis::SJ("Ogg %s 読み込み失敗").c_str(), entry.m_szFile.c_str());
        m_nPlaying = -1;
        return 0;
    }
    player.SetVolume(static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f);
    player.SetLoopCount(loop ? sound::kEndlessLoops : 0);
    player.Play();
    m_nPlaying = channel;
    return 1;
}

void OggPlayer::Resume(int channel, int mode, int loop) {
    // The current channel is left alone, even when mode 0 asks for a start from the beginning.
    if (channel == m_nPlaying || !m_lpMixer) return;
    Stop();
    sound::OggVoice* player = m_Players[channel].get();
    if (player) {
        player->SetLoopCount(loop ? sound::kEndlessLoops : 0);
        if (mode == 0) player->Rewind();
        player->Play();
    }
    m_nPlaying = channel;
}

void OggPlayer::Stop() {
    if (m_nPlaying != -1) {
        if (sound::OggVoice* player = m_Players[m_nPlaying].get()) player->Stop();
    }
    m_nPlaying = -1;
}

void OggPlayer::SetVolume(int channel, float level) {
    if (!m_lpMixer) return;
    if (sound::OggVoice* player = m_Players[channel].get()) player->SetVolume(level);
}

void OggPlayer::Release() {
    // Each voice detaches itself from the mixer as it is destroyed.
    m_Players.clear();
    m_nPlaying = -1;
    m_lpMixer.reset();
}

sound::OggVoice* OggPlayer::Player(int channel) {
    return m_Players.InRange(channel) ? m_Players[channel].get() : nullptr;
}
