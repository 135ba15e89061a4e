#include "Main/Program.h"

#include "Engine/Application.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/SdlMixerAudioBackend.h"
#include "Engine/Debug.h"
#include "Engine/Platform/Display.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Runtime.h"
#include "Engine/SceneManager.h"
#include "Engine/Time.h"

#include <cstdio>
#include <filesystem>

namespace Main {

namespace {
constexpr const char* kDefaultScene = "Demo";
}

bool Program::Configure() {
    if (!_cl.contentDir.empty()) {
        if (!std::filesystem::is_directory(_cl.contentDir)) {
            std::fprintf(stderr, "inkguard: content directory '%s' does not exist\n", _cl.contentDir.c_str());
            return false;
        }
        Engine::Application::SetContentPath(_cl.contentDir);
    }
    if (!_cl.dataDir.empty()) Engine::Application::SetDataPath(_cl.dataDir);
    Engine::Application::SetDevelopmentBuild(_cl.dev || Engine::Application::IsDevelopmentBuild());
    Engine::Runtime::SetClockMode(_cl.headless ? Engine::ClockMode::Simulated : Engine::ClockMode::Wall);
    return true;
}

bool Program::StartDisplay() {
    if (!Engine::Platform::Display::Start(_cl.headless)) {
        std::fprintf(stderr, "inkguard: no display available; run with --headless to render offscreen\n");
        return false;
    }
    // Headless runs stay silent (and deterministic).
    if (!_cl.headless) Engine::Audio::AudioSystem::SetBackend(Engine::Audio::SdlMixerAudioBackend::Create());
    return true;
}

bool Program::LoadFirstScene() {
    std::string scene = _cl.scene.empty() ? kDefaultScene : _cl.scene;
    if (!Engine::SceneManager::SceneExists(scene)) {
        std::fprintf(stderr, "inkguard: scene '%s' does not exist (looked for Scenes/%s.json in %s)\n",
                     scene.c_str(), scene.c_str(), Engine::Application::ContentPath().c_str());
        return false;
    }
    auto op = Engine::SceneManager::LoadSceneAsync(scene);
    Engine::Runtime::RunFrame();
    if (!op->IsDone() || !op->Error().empty()) {
        std::fprintf(stderr, "inkguard: scene '%s' failed to load\n", scene.c_str());
        return false;
    }
    return true;
}

bool Program::RunLoop() {
    using Engine::Time;
    auto keepRunning = [this] {
        if (_cl.frames && Time::FrameCount() >= *_cl.frames) return false;
        if (_cl.seconds && Time::UnscaledTime() >= *_cl.seconds - 1e-6f) return false;
        return true;
    };
    if (_cl.headless && !_cl.frames && !_cl.seconds) _cl.seconds = 10.0f;
    Engine::Runtime::Run(keepRunning);
    return true;
}

void Program::Shutdown() {
    Engine::Platform::Display::Stop();
    Engine::Audio::AudioSystem::SetBackend(nullptr);
    Engine::Runtime::Reset();
    Engine::PlayerPrefs::Close();
}

int Program::Run() {
    if (!Configure()) return 2;
    if (!StartDisplay()) return 1;
    if (!LoadFirstScene()) {
        Shutdown();
        return 1;
    }
    RunLoop();
    int code = 0;
    if (!_cl.screenshot.empty()) {
        if (Engine::Platform::Display::SaveScreenshot(_cl.screenshot))
            std::fprintf(stderr, "inkguard: wrote %s\n", _cl.screenshot.c_str());
        else
            code = 1;
    }
    Shutdown();
    return code;
}

} // namespace Main
