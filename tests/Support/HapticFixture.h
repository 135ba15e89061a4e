#pragma once

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/HapticService.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "Support/PrefsFixture.h"

#include <vector>

namespace Tests {

// Fresh vibration switch and request counters, and a parent object for haptic components.
class HapticFixture : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        LoomLib::Helper::VibeHelper::ResetInstanceForTests();
        Engine::Services::HapticService::ResetCounts();
        _parent = Engine::SceneObject::Create("Parent");
    }
    void TearDown() override {
        LoomLib::Helper::VibeHelper::ResetInstanceForTests();
        Engine::Services::HapticService::ResetCounts();
        PrefsFixture::TearDown();
    }
    // The request count after each of `frames` frames.
    static std::vector<int> CountsOverFrames(int frames) {
        std::vector<int> counts;
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::RunFrame();
            counts.push_back(Engine::Services::HapticService::RequestCount());
        }
        return counts;
    }

    Engine::SceneObject* _parent = nullptr;
};

} // namespace Tests
