#pragma once

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace Engine::UI {
class CanvasScaler;
}
namespace MaxBannerBackground::View {
class MBBView;
}

namespace MaxBannerBackground::Presenter {

// Keeps the panel behind the banner sized to each banner that loads, and shown or hidden with
// the banner from the first load on. Lives for the whole process.
// Serialised fields: _view, _canvasScaler.
class MBBPresenter : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBannerLoaded(const std::string& unitID);

    Engine::Ref<View::MBBView> _view;
    Engine::Ref<Engine::UI::CanvasScaler> _canvasScaler;
    bool _isFirstLoadEvent = true;
    std::uint64_t _loadedToken = 0;
};

} // namespace MaxBannerBackground::Presenter
