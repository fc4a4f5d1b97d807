#pragma once
// One painter per bitmap of the sample game. Each returns the whole sheet in
// the sample palette; the sizes and cell layouts are the ones the player's
// scenes cut them by.

#include "tools/gamedata/sample/indexed_image.h"
#include "tools/gamedata/sample/palette.h"

namespace sample {

IndexedImage PaintPaletteSheet();   // bmp\Palette.bmp
IndexedImage PaintDebugFont();      // bmp\Debug.bmp
IndexedImage PaintWindowFrame();    // bmp\Window.bmp
IndexedImage PaintTitlePicture();   // bmp\Title.bmp
IndexedImage PaintTitleWords();     // bmp\TitleWord.bmp
IndexedImage PaintSymbols();        // bmp\Symbol.bmp
IndexedImage PaintAccessories();    // bmp\Accessory.bmp
IndexedImage PaintCharacters();     // bmp\Character.bmp
IndexedImage PaintWorldChips();     // bmp\WorldMapChip.bmp
IndexedImage PaintWorldEvents();    // bmp\WorldEvent.bmp
IndexedImage PaintWorldBack();      // bmp\WorldBack.bmp
IndexedImage PaintMapChips();       // bmp\MapChip.bmp
IndexedImage PaintMapCharacters();  // bmp\MapChara.bmp
IndexedImage PaintEventGraphics();  // bmp\Event.bmp
IndexedImage PaintTimeline();       // bmp\Time.bmp
IndexedImage PaintEffects();        // bmp\Effect.bmp
IndexedImage PaintNumbers();        // bmp\Number.bmp
IndexedImage PaintWords();          // bmp\Word.bmp

// Battle backgrounds, 640 x 320.
enum class BattleScenery { Plains, Meadow, Forest, Castle, Mountain };
IndexedImage PaintBattleBack(BattleScenery scenery);

}  // namespace sample
