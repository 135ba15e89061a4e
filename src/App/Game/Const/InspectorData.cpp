#include "App/Game/Const/InspectorData.h"

#include "Engine/Scene/LayerMask.h"

namespace App::Game::Const {

std::uint32_t InspectorData::Layer::GetBitLayer(kLayer layer) {
    const int index = Engine::LayerMask::NameToLayer(Engine::EnumName(layer));
    // The count wraps at 32: an unknown layer (-1) gives bit 31 instead of an undefined shift.
    return 1u << (static_cast<unsigned>(index) & 31u);
}

} // namespace App::Game::Const
