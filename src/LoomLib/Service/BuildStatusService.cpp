/*
 * Answers build and scene questions from the engine's state at each call, and holds one
 * process-wide stage number that stays -1 until SetSingleSceneStageNo() changes it.
 */
#include "LoomLib/Service/BuildStatusService.h"

#include "Engine/Device/Application.h"
#include "Engine/Scene/SceneManager.h"

namespace LoomLib::Service {

namespace {
int g_singleSceneStageNo = -1;
}

bool BuildStatusService::IsForMovieBuild() {
    return Engine::Application::IsDevelopmentBuild();
}

bool BuildStatusService::IsSingleScene() {
    return Engine::SceneManager::SceneCount() == 1;
}

int BuildStatusService::SingleSceneStageNo() {
    return g_singleSceneStageNo;
}

void BuildStatusService::SetSingleSceneStageNo(int stageNo) {
    g_singleSceneStageNo = stageNo;
}

} // namespace LoomLib::Service
