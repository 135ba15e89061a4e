// The remote settings document (downloaded, or remembered in the data directory) and what the boot
// chain reads from it: the config sheet's name and the URL made from it.
#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "FuzzCheck.h"
#include "LoomLib/RemoteConfigManager.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Debug::SetEnabled(false), true);
    (void)quiet;
    using Engine::Services::RemoteSettingsService;
    // Each input starts from a reset engine and service, because the checks below compare absolute
    // results: a count of one and a ready flag that belongs to this document.
    Engine::Runtime::Reset();
    RemoteSettingsService::Reset();
    int notified = 0;
    // The lambda refers to a local variable, so it must not be called after this function returns.
    RemoteSettingsService::AddRemoteSettingsUpdatedListener([&notified] { ++notified; });
    const bool applied =
        RemoteSettingsService::ApplyDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    // A refused document must leave the service as not ready, with no listener called; an accepted
    // one must make it ready and notify once, no more.
    Fuzz::Check(applied == RemoteSettingsService::IsRemoteSettingsReady(), "ready without settings");
    Fuzz::Check(notified == (applied ? 1 : 0), "listeners not told exactly once");

    // Created after the document was applied, so its getters read settings already in place. This
    // also runs for a refused document, when the name must still give a well-formed URL.
    auto* manager = Engine::SceneObject::Create("Remote")->AddComponent<LoomLib::RemoteConfigManager>();
    const std::string name = manager->GetConfigName();
    (void)manager->GetInt("config_name", 3);
    (void)manager->GetBool("config_name", true);
    Fuzz::CheckEscapedSegment(App::Core::Manager::RequestDataManager::EscapeSegment(name), name);
    const std::string url = App::Core::Manager::RequestConfigDataManager::MakeUrl(
        "https://data.invalid/", "com.example.game", name, 7);
    Fuzz::Check(url.rfind("https://data.invalid/comexamplegame/config_", 0) == 0, "URL left its folder");
    Fuzz::Check(url.find('?') == url.rfind('?') && url.find('#') == std::string::npos, "URL gained a query");
    // Resetting the service comes before the return, while the counter the listener refers to
    // still exists.
    RemoteSettingsService::Reset();
    Engine::Runtime::Reset();
    return 0;
}
