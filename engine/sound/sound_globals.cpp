#include "engine/sound/sound_globals.h"
#include "engine/util/global_order.h"

CheckedVector<SoundBufferGrope> SeGropes GAME_GLOBAL_ORDER(ORDER_SE_GROPES);
CheckedVector<SoundData> vecSound GAME_GLOBAL_ORDER(ORDER_SOUND_LIST);
BgmManager Bgm GAME_GLOBAL_ORDER(ORDER_BGM);
