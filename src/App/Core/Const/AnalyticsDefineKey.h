#pragma once

#include <string_view>

namespace App::Core::Const {

// Reward keys sent with the rewarded-ad analytics event.
class AnalyticsDefineKey {
public:
    static constexpr std::string_view Skip = "skip";
    static constexpr std::string_view GetCoin = "get_coin";
    static constexpr std::string_view GetSkin = "get_skin";
};

} // namespace App::Core::Const
