// Dates from outside: the data server's "Date" header and the stored install date's text form.
#include "App/Core/Manager/RequestDataManager.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Web/HttpDate.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto inRange = [](const Engine::DateTime& d) {
        return d.Ticks() >= Engine::DateTime::MinTicks && d.Ticks() <= Engine::DateTime::MaxTicks;
    };
    if (auto date = Engine::HttpDate::TryParse(text)) Fuzz::Check(inRange(*date), "header date out of range");
    (void)App::Core::Manager::RequestDataManager::ServerDateOf(text);
    if (auto date = Engine::DateTime::TryParse(text)) {
        Fuzz::Check(inRange(*date), "date out of range");
        // Its own text form reads back as the same second.
        auto again = Engine::DateTime::TryParse(date->ToString());
        Fuzz::Check(again && again->Ticks() / 10'000'000 == date->Ticks() / 10'000'000,
                    "a date does not read back from its text");
        (void)date->ToLocalTime();
    }
    return 0;
}
