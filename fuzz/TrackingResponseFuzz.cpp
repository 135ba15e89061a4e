// The tracking endpoint's answer, as the consent step reads it: its message, with the developer's
// names put in, becomes the consent dialog's rich text and is laid out for the screen.
#include "Consent/PrivacyTrackingConsent.h"
#include "Consent/PrivacyTrackingDeveloperInfo.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/TextLayout.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Debug::SetEnabled(false), true);
    (void)quiet;
    static const auto developer = Consent::PrivacyTrackingDeveloperInfo::Parse(
        R"({"_name": "Studio %P_LINK%", "_domain": "consent.example", "_privacyPolicyUrl": "https://example.com/p",
            "_termsOfServiceUrl": "https://example.com/t"})",
        "fuzz");
    static Engine::Rendering::FontCache fonts;
    const auto response = Consent::PrivacyTrackingConsent::ParseTrackingResponse(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!response || !response->HasMessage()) return 0;
    Fuzz::Check(developer != nullptr, "the developer info did not parse");
    const auto spans = Engine::UI::RichText::Parse(developer->Replace(response->message));
    Engine::UI::TextLayout::Settings settings;
    settings.boxWidth = 600.0f;
    settings.boxHeight = 900.0f;
    const auto layout = Engine::UI::TextLayout::Layout(spans, settings, fonts);
    Fuzz::Check(layout.lines >= 0 && layout.width >= 0.0f, "a layout of negative size");
    return 0;
}
