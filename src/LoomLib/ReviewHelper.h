#pragma once

#include <string_view>

namespace LoomLib {

// Whether the game may start the platform's in-app review flow.
class ReviewHelper {
public:
    // Every platform the game ships on has the in-app flow.
    static bool CanUseReviewController() { return true; }
    // The store-page fallback of platforms without the flow; there are none.
    static void Request(std::string_view reviewUrl) {}
};

} // namespace LoomLib
