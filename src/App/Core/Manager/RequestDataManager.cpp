/*
 * Runs one HTTP GET per call, reports the outcome through callbacks, and builds the URL parts that
 * the data managers share. Request starts the coroutine _Request, which polls the web request once
 * a frame until it is done or the time limit passes, then calls `failed`, or `success` with the
 * body and the date from ServerDateOf. The static helpers need no instance.
 */
#include "App/Core/Manager/RequestDataManager.h"

#include "Engine/Device/Application.h"
#include "Engine/Core/Debug.h"
#include "Engine/Web/HttpDate.h"
#include "Engine/Web/WebRequest.h"
#include "LoomLib/Config/AppConfigReader.h"

#include <chrono>

namespace App::Core::Manager {

INKGUARD_REGISTER_COMPONENT(App::Core::Manager::RequestDataManager);

namespace {
// `part` must not be empty: an empty one would be found again at the same position without end.
void EraseAll(std::string& text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}
} // namespace

void RequestDataManager::Request(std::string url, SuccessCallback success, FailedCallback failed) {
    StartRoutine(_Request(std::move(url), std::move(success), std::move(failed)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
Engine::Routine RequestDataManager::_Request(std::string url, SuccessCallback success,
                                             FailedCallback failed) {
    using Clock = std::chrono::steady_clock;
    // Destroyed with this routine (a time-out, or this component going away), which cancels it.
    std::unique_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
    request->Send();
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(TimeLimitMs);
    while (!request->IsDone() && Clock::now() < limit)
        co_await Engine::NextFrame{};

    // Asks for IsDone again, not the clock, so an answer that completes just as the limit runs out
    // still counts.
    if (!request->IsDone()) {
        request.reset();
        if (failed) failed();
        co_return;
    }
    if (request->GetResult() != Engine::WebRequest::Result::Success) {
        Engine::Debug::LogError("Request Error: " + request->Error());
        request.reset();
        if (failed) failed();
        co_return;
    }
    const Engine::DateTime date = ServerDateOf(request->GetResponseHeader("Date"));
    const std::string text = request->Text();
    request.reset();
    if (success) success(date, text);
}

Engine::DateTime RequestDataManager::ServerDateOf(const std::optional<std::string>& header) {
    if (header)
        if (auto parsed = Engine::HttpDate::TryParse(*header)) return parsed->ToLocalTime();
    return Engine::DateTime::Now();
}

std::string RequestDataManager::GetAppFolder(std::string_view identifier) {
    std::string folder(identifier);
    // Must come before the dots are removed: without its dot, the ending of com.example.game.dev
    // would no longer match and would stay in the folder name.
    EraseAll(folder, ".dev");
    EraseAll(folder, ".");
    return folder;
}

int RequestDataManager::GetCacheBuster() {
    return Engine::DateTime::Now().Millisecond();
}

std::string RequestDataManager::GetDocumentUrl(std::string_view document) {
    return LoomLib::Config::AppConfigReader::I().DataServerBaseUrl() +
           GetAppFolder(Engine::Application::Identifier()) + "/" + std::string(document);
}

std::string RequestDataManager::EscapeSegment(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        // Unsigned, since a negative char would give a negative index into kHex. Each byte is
        // escaped by itself: a slash becomes %2F, the UTF-8 bytes C3 A9 become %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string RequestDataManager::GetRemoteSettingsUrl() {
    return GetDocumentUrl("remote_settings.json");
}

} // namespace App::Core::Manager
