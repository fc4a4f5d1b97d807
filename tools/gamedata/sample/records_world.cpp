/*
 * Builds the world map: a terrain table, the island's cells and the places with their links. The
 * island is drawn as rows of symbols that are checked while compiling and turned into terrain
 * numbers when SampleWorldMap runs. Progress runs through flags: clearing the forest sets the one
 * that both the mountain cave and the fort wait for.
 */
#include "tools/gamedata/sample/records_world.h"

#include <initializer_list>
#include <iterator>
#include <string_view>

#include "platform/sjis.h"
#include "tools/gamedata/sample/palette.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/records_stages.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// One terrain per world chip, in chip order, so a terrain's number is its
// chip's.
struct TerrainRow {
    // The symbols are separate from those of the stage maps: '^' is a mountain range here but a
    // cliff there.
    WorldChip chip;
    char symbol;
    const char* name;
    bool blocked;
};
constexpr TerrainRow kTerrains[] = {
    {kWorldSea, '~', "海", true},          {kWorldPlains, '.', "平原", false},
    {kWorldForest, 'f', "森", false},      {kWorldMountains, '^', "山脈", true},
    {kWorldDesert, 'd', "砂漠", false},    {kWorldRoad, '=', "街道", false},
    {kWorldBridge, 'b', "橋", false},      {kWorldHills, 'h', "丘陵", false},
    {kWorldSnow, 's', "雪原", false},      {kWorldSwamp, 'w', "湿地", false},
    {kWorldCoast, 'c', "海岸", false},     {kWorldRiver, 'r', "川", true},
    {kWorldWasteland, 'x', "荒野", false}, {kWorldVolcano, 'v', "火山", true},
    {kWorldShallows, 'o', "浅瀬", false},
};
// Only the count is checked. The order of the rows must be kept by hand, because cells store the
// chip number and use it as the index of a terrain.
static_assert(std::size(kTerrains) == kWorldChipCount);

constexpr int TerrainOfSymbol(char c) {
    for (const TerrainRow& t : kTerrains)
        if (t.symbol == c) return t.chip;
    return -1;
}

// Row 6 holds nothing but sea and mountains, both blocked, so the cave at (10, 6) is the one way
// between south and north. An open symbol in that row would let the player walk around it.
constexpr std::string_view kIsland[] = {
    "~~~~~~~~~~~~~~~~~~~~~~",  //
    "~~~~~~~sssss~~~~~~~~~~",  //
    "~~~~~~ssxx=xxv~~~~~~~~",  //
    "~~~~~hhxxx=xxvv~~~~~~~",  //
    "~~~~hh....=...hh~~~~~~",  //
    "~~~c......=....hc~~~~~",  //
    "~~~^^^^^^^^^^^^^^~~~~~",  //
    "~~~c..fff.=...ww.c~~~~",  //
    "~~c..ffff.=...www.c~~~",  //
    "~~c..fff..=.......c~~~",  //
    "~~crrrrrrrbrrrrrrrc~~~",  //
    "~~~c.======..ddd..c~~~",  //
    "~~~c.=.......dd..c~~~~",  //
    "~~~~coccc....ccccc~~~~",  //
    "~~~~~~~~~occc~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~~~~~~~",  //
};

constexpr bool IslandFits() {
    for (std::string_view row : kIsland) {
        if (row.size() != kIsland[0].size()) return false;
        for (char c : row)
            if (TerrainOfSymbol(c) < 0) return false;
    }
    return true;
}
// The filling loop relies on this: it reads each row to the first one's width and stores whatever
// TerrainOfSymbol returns, even -1.
static_assert(IslandFits());

struct Cell {
    int32_t x, y;
};
// Places sit on cells of the drawing above: the village at the road's western end, the forest
// among the f of row 8, the fort where the road ends in the north.
constexpr Cell kVillageCell = {5, 12};
constexpr Cell kForestCell = {6, 8};
constexpr Cell kCaveCell = {10, 6};
constexpr Cell kFortCell = {10, 2};

WorldLink Link(WorldLinkKind kind, PlaceIcon icon, int32_t clearFlag) {
    WorldLink link;
    link.m_nKind = kind;
    link.m_nIcon = icon;
    link.m_nClearFlag = clearFlag;
    return link;
}

// The path is stored as it is, while names shown to the player pass through sjis::SJ.
WorldLink StageLink(PlaceIcon icon, const char* stageFile, int32_t clearFlag) {
    WorldLink link = Link(LINK_STAGE, icon, clearFlag);
    link.m_strStageFile = stageFile;
    return link;
}

// Takes and returns the link by value, so it can be wrapped around any other builder.
WorldLink Needing(WorldLink link, int32_t flag) {
    link.m_nNeedFlag = flag;
    return link;
}

// The order of the links is kept, and the places below depend on it.
WorldPlace MakePlace(const char* utf8Name, Cell cell, std::initializer_list<WorldLink> links) {
    WorldPlace place;
    place.m_strName = sjis::SJ(utf8Name);
    place.m_nX = cell.x;
    place.m_nY = cell.y;
    place.m_vecLink.assign(links.begin(), links.end());
    return place;
}

}  // namespace

WorldMapData SampleWorldMap() {
    WorldMapData world;
    world.m_strName = sjis::SJ("残り火の王国");
    // Drops what a new map may already hold, so that the first row pushed becomes terrain 0.
    world.m_vecTerrain.clear();
    for (const TerrainRow& t : kTerrains) {
        WorldTerrain terrain;
        terrain.m_nChip = t.chip;
        terrain.m_bBlocked = t.blocked ? 1 : 0;
        terrain.m_strName = sjis::SJ(t.name);
        terrain.m_strText = t.blocked ? sjis::SJ("通行不可") : sjis::SJ("通行可");
        world.m_vecTerrain.push_back(terrain);
    }
    const int32_t width = static_cast<int32_t>(kIsland[0].size());
    const int32_t height = static_cast<int32_t>(std::size(kIsland));
    world.SetMapSize(width, height);
    // SetMapSize has to come first, as it sizes the cells and sets the shift. Rows lie a power of
    // two apart, not 22: with a shift of 5, cell (10, 6) is at 10 + 6 * 32 = 202.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            world.m_vecCell[x + (y << world.m_nShift)] =
                TerrainOfSymbol(kIsland[y][static_cast<size_t>(x)]);

    // The sea picture shows around the island when the view passes its edge.
    world.m_nBackColor = pal::kClear;
    world.m_bBackImage = 1;
    world.m_strBackImage = "bmp\\WorldBack.bmp";
    world.m_nStartX = kVillageCell.x;
    world.m_nStartY = kVillageCell.y;

    WorldLink forest = StageLink(kIconBattlefield, kForestStageLink, kFlagForestCleared);
    forest.m_bReenter = 1;  // may be played again for money and EX
    WorldLink fort =
        Needing(StageLink(kIconCastle, kFortStageLink, kFlagFortCleared), kFlagForestCleared);
    // Sets the fort apart from the forest link: clearing it ends the game, so there is no
    // m_bReenter here.
    fort.m_nEnding = ENDING_GAME_END;
    // Where a place has two links, the one that needs a flag stands first and the wall without a
    // need comes after it as the fallback. Swapping them would put the wall ahead of the way in.
    world.m_vecPlace = {
        MakePlace("はじまりの村", kVillageCell, {Link(LINK_ROAD, kIconVillage, 0)}),
        MakePlace("ルーメの森", kForestCell, {forest}),
        // A wall until the forest is cleared, then a road through the ridge.
        MakePlace("山の洞窟", kCaveCell,
                  {Needing(Link(LINK_ROAD, kIconCave, kFlagForestCleared), kFlagForestCleared),
                   Link(LINK_WALL, kIconCave, kFlagForestCleared)}),
        // Seen from the south as a wall before it can be entered.
        MakePlace("北の砦", kFortCell, {fort, Link(LINK_WALL, kIconCastle, kFlagFortCleared)}),
    };
    return world;
}

}  // namespace sample
