// Start-up from the remote settings to the stage list in hand, as the boot chain runs it, with the
// data server answering, offline, refusing connections and black-holed. Wall clock at 60 frames a
// second, as the game runs; the counters are frames and wall seconds until GetDataList.
#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "LoomLib/RemoteConfigManager.h"
#include "Support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
using namespace App::Core::Manager;

// The values travel as the benchmark's integer argument and are cast back in the run, so their
// order shows in the reported names. Offline and Refused both point at a refusing port and differ
// only in the reachability the application reports.
enum class Server { Served, Offline, Refused, BlackHoled };

// Puts everything back to a first start, so that no iteration finds a stage list or settings left
// by the one before. The singletons are dropped first; the override and the two scene components
// then go onto new instances.
void FreshRun(const std::string& baseUrl, const std::string& dataDir) {
    Engine::Runtime::Reset();
    RequestStageDataManager::ResetInstanceForTests();
    RequestConfigDataManager::ResetInstanceForTests();
    ConfigManager::ResetInstanceForTests();
    RequestDataManager::ResetInstanceForTests();
    LoomLib::RemoteConfigManager::ResetInstanceForTests();
    LoomLib::Config::AppConfigReader::ResetInstanceForTests();
    Engine::Services::RemoteSettingsService::Reset();
    std::filesystem::remove_all(dataDir);
    Engine::Application::SetDataPath(dataDir);
    // Set on the reader made after its reset, and before the settings URL is asked for, so that
    // the URL is requested with the bench's server already in place.
    LoomLib::Config::AppConfigReader::I().SetDataServerBaseUrlOverride(baseUrl);
    Engine::Services::RemoteSettingsService::SetUrl(RequestDataManager::GetRemoteSettingsUrl());
    Engine::SceneObject::Create("RequestDataManager")->AddComponent<RequestDataManager>();
    Engine::SceneObject::Create("RemoteConfigManager")->AddComponent<LoomLib::RemoteConfigManager>();
}

// The boot chain's download steps; `done` turns true with the stage list in hand.
void StartChain(bool& done, std::size_t& stages) {
    auto& remote = LoomLib::RemoteConfigManager::I();
    // The handlers hold `done` and `stages` by reference, so the caller's variables must outlive
    // the whole chain.
    remote.DelegateDidLoad += [&done, &stages] {
        auto afterConfig = [&done, &stages] {
            auto afterStages = [&done, &stages] {
                // The count is stored before `done` is raised, because the caller's frame loop
                // stops on that flag and reads the count.
                stages = RequestStageDataManager::I().GetDataList().size();
                done = true;
            };
            // Both callbacks, with a time and without, lead to the same continuation, so the chain
            // also ends when the server gives nothing. The sheet name is read only here, once the
            // config step has finished.
            RequestStageDataManager::I().Request(
                ConfigManager::I().GetSheetName(), [afterStages](Engine::DateTime) { afterStages(); },
                afterStages);
        };
        RequestConfigDataManager::I().Request(
            LoomLib::RemoteConfigManager::I().GetConfigName(),
            [afterConfig](Engine::DateTime) { afterConfig(); }, afterConfig);
    };
    // Called after the handler is added, so a load that completes during the call is still caught.
    remote.Setup();
}

std::string ServerFolder() {
    return std::string(INKGUARD_SOURCE_DIR) + "/server/" +
           RequestDataManager::GetAppFolder(Engine::Application::Identifier());
}

// Reads the files into memory once, before timing, so disk reads on the server side stay out of
// the measurement. A file that cannot be opened is served as an empty body. The request folder is
// written out here, whereas the disk folder follows the application identifier.
void ServeFolder(Tests::LoopbackServer& server) {
    for (const char* name : {"remote_settings.json", "config_def.json"}) {
        std::ifstream file(ServerFolder() + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        server.Serve(std::string("/comloomlabinkguard/") + name, text.str(), 200,
                     "Fri, 25 Dec 2026 10:00:00 GMT");
    }
    // The version is part of the file name, on disk and in the request alike: version 1.0 would
    // need data_a1.0.json.
    std::ifstream file(ServerFolder() + "/data_a" + Engine::Application::Version() + ".json");
    std::stringstream text;
    text << file.rdbuf();
    server.Serve("/comloomlabinkguard/data_a" + Engine::Application::Version() + ".json", text.str());
}

void BM_StartupUntilStageList(benchmark::State& state) {
    const auto kind = static_cast<Server>(state.range(0));
    const bool wasEnabled = Engine::Debug::IsEnabled();
    Engine::Debug::SetEnabled(false);
    Engine::Runtime::SetClockMode(Engine::ClockMode::Wall);
    Engine::Application::SetTargetFrameRate(60);
    // The process id keeps two bench processes running at once from deleting each other's data.
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("inkguard-bench-startup-" + std::to_string(::getpid())))
            .string();

    // Optional, so that only the server a case needs is started. Both are declared outside the
    // switch to stay up through all iterations and the clean-up.
    std::optional<Tests::LoopbackServer> served;
    std::optional<Tests::BlackHoleServer> hole;
    std::string baseUrl;
    switch (kind) {
    case Server::Served:
        served.emplace();
        ServeFolder(*served);
        baseUrl = served->BaseUrl();
        break;
    case Server::Offline:
        baseUrl = "http://127.0.0.1:" + std::to_string(Tests::RefusedPort()) + "/";
        // The address refuses as well, so a request sent in spite of the reported state still
        // cannot reach a server.
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
        break;
    case Server::Refused:
        baseUrl = "http://127.0.0.1:" + std::to_string(Tests::RefusedPort()) + "/";
        break;
    case Server::BlackHoled:
        hole.emplace();
        baseUrl = hole->BaseUrl();
        break;
    }

    double frames = 0, stages = 0;
    for (auto _ : state) {
        FreshRun(baseUrl, dataDir);
        bool done = false;
        std::size_t count = 0;
        // Taken after FreshRun, which leaves the resets and the folder removal out of the reported
        // time.
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t firstFrame = Engine::Time::FrameCount();
        StartChain(done, count);
        // There is no time limit here: the loop relies on each request ending in one of its two
        // callbacks.
        while (!done)
            Engine::Runtime::RunFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // A difference rather than the plain count, so it holds wherever the frame counter stands
        // after the reset.
        frames += static_cast<double>(Engine::Time::FrameCount() - firstFrame);
        stages += static_cast<double>(count);
    }
    // The sums are divided by the iterations when reported: three runs of 40 frames add up to 120
    // and show as 40.
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["stages"] = benchmark::Counter(stages, benchmark::Counter::kAvgIterations);

    // Drops the managers and clears the override, so later benchmarks do not inherit this server.
    // FreshRun also creates two new scene objects, which the runtime reset after it removes again.
    FreshRun("", dataDir);
    Engine::Runtime::Reset();
    std::filesystem::remove_all(dataDir);
    Engine::Application::SetDataPath("");
    // Undoes the Offline case. Without it the Refused case, registered next, could start with the
    // network reported as absent.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Engine::Application::SetTargetFrameRate(-1);
    Engine::Runtime::SetClockMode(Engine::ClockMode::Simulated);
    Engine::Debug::SetEnabled(wasEnabled);
}
// Manual time makes the report use the seconds passed to SetIterationTime, not the whole loop body
// with its resets.
BENCHMARK(BM_StartupUntilStageList)
    ->ArgName("server")
    ->Arg(static_cast<int>(Server::Served))
    ->Arg(static_cast<int>(Server::Offline))
    ->Arg(static_cast<int>(Server::Refused))
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Three waits of 5 s each: one run is enough.
BENCHMARK(BM_StartupUntilStageList)
    ->ArgName("server")
    ->Arg(static_cast<int>(Server::BlackHoled))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
