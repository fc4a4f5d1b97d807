/*
 * Loads wave files into groups of voices and plays them by group. Loading runs from LoadWaveFile
 * through ConvertPcm to one voice, which is then duplicated so that a group can overlap its own
 * sound. DS_Init takes the single hold on the output that DS_UnInit gives back; between them the
 * layer's mixer is set, and a null mixer turns playing and volume calls into no-ops. The layer
 * lock is taken before the mixer lock.
 */
#include "engine/sound/sound_effects.h"

#include <algorithm>
#include <mutex>

#include "engine/sound/output.h"
#include "engine/sound/pcm.h"
#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// The layer's state. The lock orders the layer's calls among the threads
// that make them; each voice takes the mixer lock for itself.
struct SoundLayer {
    // Recursive because the layer's functions call each other with it held, as DSPlayFromFile does
    // when it releases, creates and plays.
    std::recursive_mutex lock;
    std::shared_ptr<sound::Mixer> mixer;  // held from DS_Init to DS_UnInit
    CheckedVector<SoundBufferGrope>* groups = nullptr;
    CheckedVector<SoundData>* list = nullptr;
};

SoundLayer& Layer() {
    static SoundLayer layer;
    return layer;
}

using Guard = std::lock_guard<std::recursive_mutex>;

// The position in this table is the effect's index in the sound list, so the order must match the
// SE_ numbering.
const char* const kSoundFiles[SE_COUNT] = {
    "wave\\カーソル移動.wav", "wave\\決定.wav",   "wave\\キャンセル.wav", "wave\\エラー.wav",
    "wave\\装備.wav",         "wave\\メッセージ.wav", "wave\\売買.wav",   "wave\\クリア.wav",
    "wave\\攻撃.wav",         "wave\\必殺.wav",   "wave\\回復.wav",
};

sound::PcmVoice* BufferAt(SoundBufferGrope& group, int index) {
    // Both the recorded count and the real vector size are checked, so an empty group or a stale
    // index gives null.
    if (index < 0 || index >= group.m_nCount || index >= static_cast<int>(group.m_lpBuffers.size())) return nullptr;
    return group.m_lpBuffers[static_cast<size_t>(index)].get();
}

}  // namespace

void FillSoundList(CheckedVector<SoundData>& list) {
    list.assign(SE_COUNT, SoundData{});
    for (int i = 0; i < SE_COUNT; ++i) {
        list[i].m_szFile = sjis::SJ(kSoundFiles[i]);
        // With a single buffer, playing an effect again restarts it instead of overlapping. Volume
        // 0 is full level.
        list[i].m_nBufferCount = 1;
        list[i].m_nVolume = 0;
        list[i].m_nFlag = 1;
    }
}

bool DS_Init(int, int, int) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    // A repeated call keeps the hold it already has, so one DS_UnInit balances any number of
    // successful calls. It still forgets the registered groups.
    if (!layer.mixer) {
        std::string error;
        layer.mixer = sound::AcquireOutput(&error);
        if (!layer.mixer) {
            TraceLogF("DIRECTSOUNDCREATE_ERR!");
            ReportLog("DS_Init : %s", error.c_str());
            return false;
        }
    }
    layer.groups = nullptr;
    layer.list = nullptr;
    return true;
}

void DS_UnInit() {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer) return;
    // The groups go first, because DSReleaseBufferGrope does nothing once the layer's mixer is
    // null. Only the groups registered by DSCreateBufferGropes are released here.
    if (layer.groups)
        for (SoundBufferGrope& group : *layer.groups) DSReleaseBufferGrope(group);
    layer.mixer.reset();
    sound::ReleaseOutput();
}

bool DS_IsActive() {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    return layer.mixer != nullptr;
}

int DSCreateBufferGropes(CheckedVector<SoundBufferGrope>& groups, CheckedVector<SoundData>& list, int32_t volume) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    // Only pointers are kept, so the caller's vectors must stay alive while the layer can still
    // use them for cursor sounds and shutdown.
    layer.groups = &groups;
    layer.list = &list;
    for (int32_t i = 0; i < groups.Size(); ++i) {
        // Groups that already have buffers are kept, so a repeated call loads only the empty ones.
        // A file that fails leaves its group empty and does not stop the rest.
        if (!groups[i].m_lpBuffers.empty()) continue;
        const SoundData& entry = list[i];
        DSCreateBufferGropeFromFile(groups[i], entry.m_szFile, entry.m_nBufferCount,
                                    volume != 0 ? volume : entry.m_nVolume);
    }
    return 1;
}

bool DSCreateBufferGropeFromFile(SoundBufferGrope& group, const std::string& file, int32_t count, int32_t volume) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    // Without an output, creating counts as success and the group is left untouched, so the
    // program can run silently.
    if (!layer.mixer) return true;
    group = SoundBufferGrope{};
    if (count < 1) {
        TraceLogF(sjis::SJ("%sのメモリ確保失敗！").c_str(), file.c_str());
        return false;
    }
    // The voices are built in a local vector and moved into the group only when all of them exist.
    // A failure halfway therefore leaves the group empty, not partly filled.
    std::vector<std::unique_ptr<sound::PcmVoice>> buffers(static_cast<size_t>(count));
    if (!DSCreateBufferFromFile(buffers[0], file)) return false;
    for (int32_t i = 1; i < count; ++i) {
        if (!DSDuplicateBuffer(buffers[0], buffers[static_cast<size_t>(i)])) {
            TraceLogF(sjis::SJ("%sのメモリ共用バッファの生成失敗！").c_str(), file.c_str());
            return false;
        }
    }
    group.m_lpBuffers = std::move(buffers);
    group.m_nCount = count;
    group.m_szName = file;
    // New voices start at full level, so 0 needs no call.
    if (volume != 0)
        for (int32_t i = 0; i < count; ++i) DSSetVolume(group, i, volume, 0);
    return true;
}

void DSReleaseBufferGrope(SoundBufferGrope& group) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer || group.m_lpBuffers.empty()) return;
    // Duplicates first, then the buffer they were made from.
    for (size_t i = group.m_lpBuffers.size(); i-- > 1;) group.m_lpBuffers[i].reset();
    group.m_lpBuffers.clear();
    group.m_nCount = 0;
    group.m_nNext = 0;
}

bool DSCreateBufferFromFile(std::unique_ptr<sound::PcmVoice>& buffer, const std::string& file) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    WaveData wave;
    if (!LoadWaveFile(file, wave)) {
        TraceLogF(sjis::SJ("%s読み込み失敗！").c_str(), file.c_str());
        return false;
    }
    // Samples are converted to the mixer's own rate once, here. With no mixer there is no rate to
    // convert to, and the load fails.
    auto samples = layer.mixer ? sound::ConvertPcm(wave.format, wave.data, layer.mixer->Rate()) : nullptr;
    // The samples are a separate converted copy, so the file's bytes can go before the voice is
    // made.
    FreeWaveData(wave);
    if (!samples) {
        TraceLogF(sjis::SJ("%s生成失敗！").c_str(), file.c_str());
        return false;
    }
    buffer = std::make_unique<sound::PcmVoice>(layer.mixer, std::move(samples));
    return true;
}

bool DSDuplicateBuffer(const std::unique_ptr<sound::PcmVoice>& source, std::unique_ptr<sound::PcmVoice>& copy) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer) return true;
    if (!source) return false;
    copy = source->Duplicate();
    return true;
}

void DSPlay(SoundBufferGrope& group, int flags) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer) return;
    sound::PcmVoice* voice = BufferAt(group, group.m_nNext);
    if (!voice) return;
    voice->Restart((flags & 1) != 0);
    // Voices are used in turn: with three buffers the plays go 0, 1, 2, 0, so the fourth restarts
    // the voice started longest ago by this function.
    if (++group.m_nNext >= group.m_nCount) group.m_nNext = 0;
}

void DSPlayBuffer(SoundBufferGrope& group, int index, int flags) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer) return;
    if (sound::PcmVoice* voice = BufferAt(group, index)) voice->Restart((flags & 1) != 0);
}

int DSPlayFromFile(SoundBufferGrope& group, const std::string& file, int32_t volume) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    DSReleaseBufferGrope(group);
    // With no mixer this succeeds without loading, the play below does nothing, and the result is
    // still 1.
    if (!DSCreateBufferGropeFromFile(group, file, 1, volume)) {
        TraceLog(sjis::SJ("DSCreateBufferGropeFromFile失敗！").c_str());
        return 0;
    }
    DSPlayBuffer(group, 0, 0);
    return 1;
}

int32_t DSSetVolume(SoundBufferGrope& group, int index, int32_t volume, int relative) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer) return 0;
    sound::PcmVoice* voice = BufferAt(group, index);
    if (!voice) return 0;
    // The sum is formed in 64 bits so that a large change cannot overflow before clamping. From
    // -300, a relative -500 gives -800, and a relative +1000 gives 700, which is clamped to 0.
    int64_t wanted = relative == 1 ? static_cast<int64_t>(voice->Attenuation()) + volume : volume;
    auto clamped = static_cast<int32_t>(std::clamp<int64_t>(wanted, sound::kSilentCdb, 0));
    voice->SetAttenuation(clamped);
    return clamped;
}

int32_t DSGetVolume(SoundBufferGrope& group, int index) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.mixer) return 0;
    sound::PcmVoice* voice = BufferAt(group, index);
    // A missing voice reads as 0, the same value as full level.
    return voice ? voice->Attenuation() : 0;
}

void DSPlayOnCursorMove(uint32_t direction, uint32_t axes, int n) {
    SoundLayer& layer = Layer();
    Guard guard(layer.lock);
    if (!layer.groups) return;
    // Bit 0 of axes enables direction bits 1 and 2, and bit 1 enables bits 4 and 8. With axes 3
    // and direction 5 both tests pass, and the group is played twice, on successive buffers if it
    // has several.
    if ((axes & 1) && (direction & (1 | 2))) DSPlay((*layer.groups)[n], 0);
    if ((axes & 2) && (direction & (4 | 8))) DSPlay((*layer.groups)[n], 0);
}

bool LoadWaveFile(const std::string& file, WaveData& wave) {
    auto bytes = platform::ReadGameFile(file);
    if (!bytes) return false;
    switch (sound::ParseWave(*bytes, wave)) {
        case sound::WaveStatus::Ok:
            return true;
        case sound::WaveStatus::NotRiffWave:
            ReportLogAndTrace(sjis::SJ("%s の読み込みに失敗しました…\n不正なファイルです。").c_str(), file.c_str());
            return false;
        case sound::WaveStatus::BadFormat:
            ReportLogAndTrace(sjis::SJ("%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n"
                                       "本ソフトではPCM形式のみ再生できます。")
                                  .c_str(),
                              file.c_str());
            return false;
        case sound::WaveStatus::NotPcm:
            ReportLogAndTrace(sjis::SJ("%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n"
                                       "本ソフトではPCM形式のみ再生できます。")
                                  .c_str(),
                              file.c_str());
            return false;
        // These two cases report nothing here; DSCreateBufferFromFile still traces the failed
        // load.
        case sound::WaveStatus::NoFormat:
        case sound::WaveStatus::NoData:
            return false;
    }
    return false;
}

void FreeWaveData(WaveData& wave) {
    wave.data.clear();
    // Clearing alone keeps the capacity, so the vector is also asked to give its memory back. The
    // format fields stay as they are.
    wave.data.shrink_to_fit();
}
