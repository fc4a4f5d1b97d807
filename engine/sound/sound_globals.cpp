#include "engine/sound/sound_globals.h"

CheckedVector<SoundBufferGrope> SeGropes;
CheckedVector<SoundData> vecSound;
BgmManager Bgm;
