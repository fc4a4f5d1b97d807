#pragma once
// Where the camp draws: the fixed points of its screens and its surfaces.

#include <array>
#include <cstdint>

#include "play/party_grid.h"

constexpr int32_t kCentred = 10000;  // a window centred in that direction

constexpr int32_t kMenuX = 64, kMenuY = 192, kMenuWidth = 112;
constexpr int32_t kGridX = 208, kGridY = 192;
constexpr int32_t kMoneyX = 16, kMoneyY = 460;
constexpr int32_t kStatusX = 16, kStatusY = 16;
constexpr int32_t kSkillListX = 216, kSkillListY = 240, kSkillRows = 10;
constexpr int32_t kChoiceListX = 216, kChoiceListY = 240, kChoiceRows = 10;
constexpr int32_t kItemListX = 216, kItemListY = 48, kItemRows = 20;
constexpr int32_t kSaveListX = 152, kSaveListY = 32, kSaveRows = 20;
constexpr int32_t kEquipRowsX = 16, kEquipRowsY = 144;
constexpr int32_t kEquipDescriptionY = 216;
constexpr int32_t kPriceX = 264, kPriceY = 181;
constexpr int32_t kCandidateX = 24, kCandidateY = 64, kCandidateStep = 200;
constexpr int32_t kCandidateListX = 0, kCandidateListY = 128;
constexpr int32_t kCandidatePriceY = 229, kCandidatePromptY = 16;
constexpr int32_t kCandidateMenuX = 264, kCandidateMenuY = 320;
constexpr int32_t kDismissMenuX = 272, kDismissMenuY = 320;
constexpr int32_t kSaveMenuX = 272, kSaveMenuY = 400;
constexpr int32_t kQuitX = 240, kQuitY = 224;
// The difficulty window centred on the screen: the cursor on its value row.
constexpr int32_t kDifficultyCursorX = 240, kDifficultyCursorY = 240;

constexpr int32_t SURF_WINDOW = 2, SURF_SYMBOL = 5, SURF_ACCESSORY = 6, SURF_CHARACTER = 7,
                  SURF_MAP_CHIP = 12, SURF_MAP_CHARA = 13;
constexpr std::array<int32_t, 6> kCampSurfaces = {SURF_WINDOW,    SURF_SYMBOL,   SURF_ACCESSORY,
                                                  SURF_CHARACTER, SURF_MAP_CHIP, SURF_MAP_CHARA};
