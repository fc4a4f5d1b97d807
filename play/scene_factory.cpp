#include "play/scene_factory.h"

#include "engine/util/log.h"
#include "play/stage/stage_scene.h"
#include "play/title/title_scene.h"

std::unique_ptr<Scene> CreateScene(int32_t id) {
    switch (id) {
        case SCENE_TITLE: return std::make_unique<TitleScene>();
        case SCENE_STAGE: return std::make_unique<StageScene>();
        default: break;
    }
    ReportLog("Scene : scene %d is not available", id);
    return nullptr;
}
