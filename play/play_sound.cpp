/*
 * Passes effects straight to the sound engine and sends music through the host. A music request
 * carries only numbers, and HandleMusicRequest adds the scene state before giving it to Bgm.
 */
#include "play/play_sound.h"

#include "engine/sound/sound_globals.h"
#include "play/play_input.h"
#include "play/scene_manager.h"

void PlaySe(int32_t n) {
    // Traced before the tests, so an effect that cannot play still leaves its line.
    if (PlayTraceOn()) PlayTrace("se " + std::to_string(n));
    if (!DS_IsActive() || n < 0 || n >= SeGropes.Size()) return;
    DSPlay(SeGropes.At(n), 0);
}

void PlayMusic(int32_t channel, int32_t number, const std::string& file, int32_t volume) {
    // Registered before the request goes out, since the request names the file only by number.
    if (Bgm.IsInitialised()) Bgm.SetFile(number, file, volume);
    if (PlayTraceOn()) PlayTrace("bgm file " + std::to_string(number) + " " + file);
    SendMusic(channel, number);
}

void SendMusic(int32_t channel, int32_t number) { SceneMgr.Host().SendMusicRequest(channel, number); }

void HandleMusicRequest(int32_t channel, int32_t number) {
    if (PlayTraceOn()) PlayTrace("bgm play " + std::to_string(channel) + " " + std::to_string(number));
    if (!Bgm.IsInitialised()) return;
    MusicRequestScene scene;
    scene.scene = SceneMgr.m_nScene;
    scene.previousScene = SceneMgr.m_nPrevScene;
    scene.eventPageRunning = SceneMgr.m_bEventPageRunning.load();
    Bgm.MusicRequest(channel, number, scene);
}
