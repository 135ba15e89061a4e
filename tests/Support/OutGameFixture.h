#pragma once

#include "App/Core/Controller/IOutGameAds.h"
#include "App/Core/Controller/OutGameController.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Device/Application.h"
#include "Engine/Content/Resources.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Device/Screen.h"
#include "Engine/Content/Template.h"
#include "LoomLib/SoundManager.h"
#include "Support/PrefsFixture.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tests {

// The ad service as the screens see it: a rewarded ad that is ready or not and answers each show
// at once, and a rectangle that counts its shows and hides. Like the ad manager, a show that finds
// no ad ready drops the handlers without an answer.
class FakeOutGameAds : public App::Core::Controller::IOutGameAds {
public:
    bool ready = true;
    bool pays = true;
    int shows = 0;
    int rectangleShows = 0;
    int rectangleHides = 0;
    std::vector<std::function<void(bool)>> handlers;

    bool CanShowRewarded() override { return ready; }
    void AddRewardHandler(std::function<void(bool)> handler) override {
        handlers.push_back(std::move(handler));
    }
    void ClearRewardHandlers() override { handlers.clear(); }
    void ShowRewarded() override {
        ++shows;
        auto once = std::exchange(handlers, {});
        if (!ready) return;
        for (auto& h : once)
            h(pays);
    }
    void ShowRectangle() override { ++rectangleShows; }
    void HideRectangle() override { ++rectangleHides; }
};

// The shipped out-game canvas (content/UI/OutGame.json), built on a fresh engine and store.
class OutGameFixture : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Engine::Resources::ClearCache();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::SoundManager::ResetInstanceForTests();
        Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/SoundManager"));
        auto* root = Engine::Instantiate(Engine::Resources::LoadTemplate("UI/OutGame"));
        ASSERT_NE(root, nullptr);
        out = root->GetComponent<App::Core::Controller::OutGameController>();
        ASSERT_NE(out, nullptr);
        ads = std::make_shared<FakeOutGameAds>();
        out->SetAds(ads);
        Engine::Runtime::RunFrame();
    }
    void TearDown() override {
        Engine::Application::SetDevelopmentBuild(false);
        PrefsFixture::TearDown();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
    }

    App::Core::Controller::OutGameController* out = nullptr;
    std::shared_ptr<FakeOutGameAds> ads;
};

} // namespace Tests
