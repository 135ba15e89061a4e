/*
 * Keeps the current face type and the face objects in step for the other player views. SetType
 * records the face, hides all objects, shows the chosen one and schedules its animation restart. A
 * repeated face goes through the same steps, so its animation restarts too.
 */
#include "App/Game/View/PlayerFaceView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Animation.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/Extensions/BehaviourExtensions.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerFaceView);

namespace App::Game::View {

using Const::kPlayerFace;

void PlayerFaceView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_faceObjects", _faceObjects);
    visitor.Field("_curFaceType", _curFaceType);
}

void PlayerFaceView::SetType(kPlayerFace face) {
    // Returns before anything changes, so Eating stays current until a face other than Clear is
    // asked for.
    if (face == kPlayerFace::Clear && _curFaceType == kPlayerFace::Eating) return;
    // Recorded ahead of the list check, so CurFaceType is right even with no objects to show.
    _curFaceType = face;
    if (_faceObjects.empty()) {
        Engine::Debug::LogError("PlayerFaceView on " + Name() + ": _faceObjects is empty");
        return;
    }
    for (auto& object : _faceObjects)
        if (auto* o = object.Get()) o->SetActive(false);
    Engine::Ref<Engine::SceneObject> shown =
        _faceObjects[static_cast<std::size_t>(face) % _faceObjects.size()];
    // An empty slot leaves every face hidden.
    if (!shown) return;
    shown->SetActive(true);
    // The lambda holds its own copy of the reference and looks the object up again after the
    // delay, as it may be gone by then.
    LoomLib::Extensions::BehaviourExtensions::CallAfter(this, RestartDelay, [shown] {
        Engine::SceneObject* object = shown.Get();
        auto* animation = object ? object->GetComponent<Engine::Animation>() : nullptr;
        if (!animation) return;
        animation->Stop();
        animation->Rewind();
        animation->Play();
    });
}

} // namespace App::Game::View
