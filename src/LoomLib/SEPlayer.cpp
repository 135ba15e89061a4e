/*
 * Plays a clip at once and keeps its name in _table as a block against repeats. Update() counts
 * the blocks down and disables the component when none is left; PlaySE() enables it again, so an
 * idle player costs no updates.
 */
#include "LoomLib/SEPlayer.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::SEPlayer);

namespace LoomLib {

void SEPlayer::Setup() {
    if (_defaultSource) return;
    auto* object = Engine::SceneObject::Create("SE (default)", GetTransform());
    _defaultSource = object->AddComponent<Engine::AudioSource>();
}

void SEPlayer::PlaySE(const std::string& name, std::shared_ptr<Engine::AudioClip> clip) {
    // Must come before the early return and the new entry, since blocks only run out while
    // Update() is being called.
    SetEnabled(true);
    if (_table.contains(name)) return;
    Engine::Debug::Log("Add: " + name);
    if (auto* source = _defaultSource.Get())
        source->PlayOneShot(std::move(clip));
    else
        Engine::Debug::LogError("SEPlayer on " + Name() + " has no source; " + name + " is not played");
    // Entered even when no source was found, so the error above is not logged for each repeat in a
    // burst. The check above keeps every queue at one entry.
    _table[name].push_back(_Info{name, 0});
}

void SEPlayer::Update() {
    for (auto it = _table.begin(); it != _table.end();) {
        auto& queue = it->second;
        // The count rises before the comparison: with a delay of 10, the first ten updates keep
        // the block and the eleventh removes it.
        if (!queue.empty() && ++queue.front().FrameCount > _delayFrameCount) {
            Engine::Debug::Log("Remove: " + queue.front().Name);
            queue.pop_front();
        }
        // A clip is free again as soon as its own wait is over, whatever other clips still wait.
        it = queue.empty() ? _table.erase(it) : std::next(it);
    }
    if (PendingCount() == 0) {
        _table.clear();
        SetEnabled(false);
    }
}

int SEPlayer::PendingCount() const {
    int count = 0;
    for (const auto& [name, queue] : _table)
        count += static_cast<int>(queue.size());
    return count;
}

void SEPlayer::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("delayFrameCount", _delayFrameCount);
    visitor.Field("defaultSource", _defaultSource);
}

} // namespace LoomLib
