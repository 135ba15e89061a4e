#pragma once

#include <string>
#include <utility>

namespace LoomLib {

// One ad event for analytics: which network served the ad and where it was placed (the ad
// manager puts the ad unit id there).
class AdAnalyticsEventArg {
public:
    AdAnalyticsEventArg(std::string networkName, std::string placement)
        : _networkName(std::move(networkName)), _placement(std::move(placement)) {}

    const std::string& NetworkName() const { return _networkName; }
    const std::string& Placement() const { return _placement; }

private:
    std::string _networkName;
    std::string _placement;
};

} // namespace LoomLib
