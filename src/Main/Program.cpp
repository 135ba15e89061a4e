#include "Main/Program.h"

#include "App/Boot/AppLauncher.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "Consent/AndroidUrlParameterHandler.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Platform/Display.h"
#include "Engine/Platform/SdlModule.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/Web/WebRequest.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <thread>

namespace Main {

namespace {
// The whole game starts at the launcher, which settles the privacy choice first.
constexpr const char* kLaunchScene = "Launcher";
// A stage asked for without its scene is played in the usual stage scene.
constexpr const char* kStageScene = "InGame";
constexpr std::uint32_t kHeadlessSeed = 1;
} // namespace

bool Program::Configure() {
    if (!_cl.contentDir.empty()) Engine::Application::SetContentPath(_cl.contentDir);
    if (!_cl.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_cl.dataDir, ec);
        if (ec || !std::filesystem::is_directory(_cl.dataDir)) {
            std::fprintf(stderr, "inkguard: cannot use the data directory '%s': %s\n", _cl.dataDir.c_str(),
                         ec ? ec.message().c_str() : "not a directory");
            return false;
        }
        Engine::Application::SetDataPath(_cl.dataDir);
    } else if (IsSingleStage()) {
        // One stage played alone keeps the player's own progress out of it.
        std::string pattern = (std::filesystem::temp_directory_path() / "inkguard-stage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "inkguard: cannot make a scratch data directory in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return false;
        }
        _scratchDataDir = pattern;
        Engine::Application::SetDataPath(_scratchDataDir);
    }
    if (_cl.width && _cl.height) Engine::Screen::SetResolution(*_cl.width, *_cl.height);
    // Errors are kept where a player's build can be asked for them.
    Engine::Debug::SetLogFile(Engine::Application::DataPath() + "/inkguard.log");
    Engine::Application::SetDevelopmentBuild(_cl.dev || Engine::Application::IsDevelopmentBuild());
    // The game logs only in development builds; engine faults are written regardless.
    Engine::Debug::SetEnabled(Engine::Application::IsDevelopmentBuild());
    Engine::Runtime::SetClockMode(_cl.headless ? Engine::ClockMode::Simulated : Engine::ClockMode::Wall);
    // A headless run repeats exactly, its looks too (blinks, particles): the dice start alike.
    if (_cl.headless) Engine::Random::InitState(kHeadlessSeed);
    // A headless run has nobody to read a browser page: links are only logged.
    Engine::Application::SetUrlOpenerEnabled(!_cl.headless);
    Consent::AndroidUrlParameterHandler::SetOpenUrl(_cl.deeplink);
    LoomLib::Config::PrivacyTrackingDeveloperInfo::SetDomainOverride(_cl.consentHost);
    if (!_cl.language.empty())
        Engine::Application::SetSystemLanguage(Engine::Application::LanguageFromLocale(_cl.language));
    ConfigureDataServer();
    if (!_cl.ads.empty()) {
        std::string error; // checked by the command line already
        if (auto settings = Engine::Services::AdService::Settings::Parse(_cl.ads, error))
            Engine::Services::AdService::SetSettings(*settings);
    }
    return true;
}

void Program::ConfigureDataServer() {
    // The command line has checked the URL already.
    if (!_cl.baseUrl.empty()) LoomLib::Config::AppConfigReader::I().SetDataServerBaseUrlOverride(_cl.baseUrl);
    // The analytics stand-in reads its remote settings from the same server.
    Engine::Services::RemoteSettingsService::SetUrl(
        App::Core::Manager::RequestDataManager::GetRemoteSettingsUrl());
}

bool Program::StartDisplay() {
    if (!Engine::Platform::Display::Start(_cl.headless)) {
        std::fprintf(stderr, "inkguard: no display available; run with --headless to render offscreen\n");
        return false;
    }
    // Headless runs stay silent (and deterministic).
    if (!_cl.headless)
        Engine::Audio::AudioSystem::SetBackend(Engine::Platform::SdlModule::CreateAudioBackend());
    return true;
}

bool Program::IsSingleStage() const {
    // A play script's report is of the whole game unless a stage is asked for.
    const bool reportOfOneStage = !_cl.report.empty() && !_cl.playScript;
    if (_cl.stage || !_cl.stroke.empty() || reportOfOneStage) return true;
    return !_cl.scene.empty() && SingleStage::IsStageScene(_cl.scene);
}

bool Program::LoadFirstScene() {
    // Past the launcher the player's settled privacy choice still holds.
    if ((!_cl.scene.empty() && _cl.scene != kLaunchScene) || IsSingleStage())
        App::Boot::AppLauncher::ApplySettledChoice();
    // Made before any scene loads, so that its report sees the first stage.
    if (_cl.playScript)
        _play = std::make_unique<PlayRunner>(std::move(*_cl.playScript), _cl.stage.value_or(1));
    // One stage: the game scene started at it, its outcome reported when asked for.
    if (IsSingleStage()) {
        std::string scene = _cl.scene.empty() ? kStageScene : _cl.scene;
        _singleStage = std::make_unique<SingleStage>(scene, _cl.stage.value_or(1), _cl.strokes);
        return _singleStage->Start();
    }
    std::string scene = _cl.scene.empty() ? kLaunchScene : _cl.scene;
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
        // The simulated clock may not race past a download: while one is on its way, frames keep
        // to real time, so a time-out of seconds means the same seconds of play.
        if (_cl.headless && Engine::WebRequest::ActiveCount() > 0)
            std::this_thread::sleep_for(
                std::chrono::microseconds(1'000'000 / Engine::Application::EffectiveFrameRate()));
        if (_singleStage) {
            // With a script, the script says when the stage is done.
            if (_play ? _singleStage->Failed() : _singleStage->IsFinished()) return false;
            _singleStage->Tick();
        }
        if (_play) {
            _play->Tick();
            if (_play->IsFinished()) return false;
        }
        if (_cl.frames && Time::FrameCount() >= *_cl.frames) return false;
        if (_cl.seconds && Time::UnscaledTime() >= *_cl.seconds - 1e-6f) return false;
        return true;
    };
    if (_cl.headless && !_cl.frames && !_cl.seconds)
        _cl.seconds = _play ? static_cast<float>(CommandLine::kMaxSeconds) : _singleStage ? 20.0f : 10.0f;
    Engine::Runtime::Run(keepRunning);
    if (_play && !_play->IsFinished()) {
        if (_singleStage && _singleStage->Failed())
            _play->Stop("the stage could not be played: " + _singleStage->Error());
        else
            _play->Stop("the run ended (its time or frame limit) before the step was done");
    }
    return true;
}

void Program::Shutdown() {
    _play.reset();
    _singleStage.reset();
    Engine::Platform::Display::Stop();
    Engine::Audio::AudioSystem::SetBackend(nullptr);
    Engine::Runtime::Reset();
    LoomLib::Config::PrivacyTrackingDeveloperInfo::SetDomainOverride({});
    // Closing the window or Escape ends the loop here too: what was stored is kept.
    Engine::PlayerPrefs::Save();
    Engine::PlayerPrefs::Close();
    if (!_scratchDataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_scratchDataDir, ec);
    }
}

void Program::Report() {
    if (_cl.report != "json") return;
    if (_play)
        std::printf("%s\n", _play->ReportJson().c_str());
    else if (_singleStage)
        std::printf("%s\n", _singleStage->ReportJson().c_str());
}

int Program::Run() {
    if (!Configure()) return CommandLine::kExitUsage;
    if (!StartDisplay()) return CommandLine::kExitFailed;
    if (!LoadFirstScene()) {
        if (_play)
            _play->Stop(_singleStage && _singleStage->Failed() ? _singleStage->Error()
                                                               : "the first scene could not be loaded");
        Report();
        Shutdown();
        return CommandLine::kExitFailed;
    }
    RunLoop();
    Report();
    int code = (_singleStage && _singleStage->Failed()) || (_play && _play->Failed())
                   ? CommandLine::kExitFailed
                   : CommandLine::kExitPlayed;
    if (!_cl.screenshot.empty()) {
        if (Engine::Platform::Display::SaveScreenshot(_cl.screenshot))
            std::fprintf(stderr, "inkguard: wrote %s\n", _cl.screenshot.c_str());
        else
            code = CommandLine::kExitFailed;
    }
    Shutdown();
    return code;
}

} // namespace Main
