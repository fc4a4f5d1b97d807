/*
 * One reset function, registered under the effects' order number, rebuilds all three sound
 * globals, effects first and music last, so the other two need no registration here.
 */
#include "engine/sound/sound_globals.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"

CheckedVector<SoundBufferGrope> SeGropes GAME_GLOBAL_ORDER(ORDER_SE_GROPES);
CheckedVector<SoundData> vecSound GAME_GLOBAL_ORDER(ORDER_SOUND_LIST);
BgmManager Bgm GAME_GLOBAL_ORDER(ORDER_BGM);

void ResetSoundGlobalsForTest() {
    Rebuild(SeGropes);
    Rebuild(vecSound);
    Rebuild(Bgm);
}

namespace {
const bool g_resetRegistered = RegisterGlobalReset(ORDER_SE_GROPES, ResetSoundGlobalsForTest);
}  // namespace
