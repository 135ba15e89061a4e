/*
 * Fills a fresh list from the stage data manager on each request, so a changed list counts from
 * the next call.
 */
#include "App/Game/Service/StageCreator.h"

#include "App/Core/Const/StageDataList.h"
#include "App/Core/Manager/RequestStageDataManager.h"

namespace App::Game::Service {

Core::Const::StageData StageCreator::GetStageData(int stageNo) {
    Core::Const::StageDataList list;
    list.StageList = Core::Manager::RequestStageDataManager::I().GetDataList();
    return list.GetStageData(stageNo);
}

} // namespace App::Game::Service
