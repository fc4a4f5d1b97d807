/*
 * Lists the bitmaps to produce, pairing each game path with the function that paints it and its
 * colour-key flag. Building the table paints nothing: a picture is made when a caller invokes the
 * entry's paint pointer.
 */
#include "tools/gamedata/sample/sheets.h"

#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/sample_names.h"

namespace sample {
namespace {

// A paint pointer takes no arguments, so the scenery is fixed as a template parameter, which gives
// each background a plain function of its own.
template <BattleScenery kScenery>
IndexedImage PaintBack() {
    return PaintBattleBack(kScenery);
}

}  // namespace

const std::vector<SheetFile>& SampleSheets() {
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers to entries stay valid.
    static const std::vector<SheetFile> sheets = {
        {"bmp\\Palette.bmp", PaintPaletteSheet, true},
        {"bmp\\Debug.bmp", PaintDebugFont, true},
        {"bmp\\Window.bmp", PaintWindowFrame, false},
        {"bmp\\Title.bmp", PaintTitlePicture, false},
        {"bmp\\TitleWord.bmp", PaintTitleWords, true},
        {"bmp\\Symbol.bmp", PaintSymbols, true},
        {"bmp\\Accessory.bmp", PaintAccessories, true},
        {"bmp\\Character.bmp", PaintCharacters, true},
        {"bmp\\WorldMapChip.bmp", PaintWorldChips, true},
        {"bmp\\WorldEvent.bmp", PaintWorldEvents, true},
        {"bmp\\WorldBack.bmp", PaintWorldBack, false},
        {"bmp\\MapChip.bmp", PaintMapChips, false},
        {"bmp\\MapChara.bmp", PaintMapCharacters, true},
        {"bmp\\Event.bmp", PaintEventGraphics, true},
        {"bmp\\Time.bmp", PaintTimeline, false},
        {"bmp\\Effect.bmp", PaintEffects, true},
        {"bmp\\Number.bmp", PaintNumbers, true},
        {"bmp\\Word.bmp", PaintWords, true},
        {kBackDefault, PaintBack<BattleScenery::Plains>, false},
        {kBackGrass, PaintBack<BattleScenery::Meadow>, false},
        {kBackForest, PaintBack<BattleScenery::Forest>, false},
        {kBackCastle, PaintBack<BattleScenery::Castle>, false},
        {kBackMountain, PaintBack<BattleScenery::Mountain>, false},
    };
    return sheets;
}

}  // namespace sample
