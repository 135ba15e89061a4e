/*
 * Carries a flick's direction together with its UI flag, defaulting to Left and false.
 */
#pragma once

#include "LoomLib/Const/FlickStatus.h"

namespace LoomLib::Const {

struct FlickData {
    FlickStatus Status = FlickStatus::Left;
    bool OnUI = false;

    FlickData() = default;
    FlickData(FlickStatus s, bool o) : Status(s), OnUI(o) {}
};

} // namespace LoomLib::Const
