/*
 * Builds a fresh scene for an id and hands its ownership to the caller.
 */
#include "play/scene_factory.h"

#include "engine/util/log.h"
#include "play/battle/battle_scene.h"
#include "play/camp/camp_scene.h"
#include "play/title/title_scene.h"
#include "play/world/world_map_scene.h"

std::unique_ptr<Scene> CreateScene(int32_t id) {
    switch (id) {
        case SCENE_TITLE: return std::make_unique<TitleScene>();
        case SCENE_CAMP: return std::make_unique<CampScene>();
        case SCENE_WORLDMAP: return std::make_unique<WorldMapScene>();
        case SCENE_BATTLE: return std::make_unique<BattleScene>();
        // SCENE_STAGE has no case here, so it is logged and gives null just like an unknown id.
        default: break;
    }
    ReportLog("Scene : scene %d is not available", id);
    return nullptr;
}
