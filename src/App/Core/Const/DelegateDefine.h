#pragma once

#include "Engine/Core/Delegate.h"

#include <cstdint>

namespace App::Core::Const {

// The callback types through which out-game screens notify their owners.
class DelegateDefine {
public:
    using Delegate = Engine::Delegate<void()>;
    using DelegateWithInt = Engine::Delegate<void(std::int32_t i)>;
};

} // namespace App::Core::Const
