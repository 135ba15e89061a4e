#pragma once

#include <cstdint>

namespace App::Core::Const {

// What the result screens show after a stage.
struct ResultData {
    bool IsClear = false;
    std::int32_t ClaimCoin = 0;
};

} // namespace App::Core::Const
