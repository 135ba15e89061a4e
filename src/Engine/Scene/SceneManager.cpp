/*
 * Keeps the set of scenes and takes them from request to loaded to gone. Accepted load and unload
 * calls queue a request with an AsyncOperation; the frame stages hooked below later empty the
 * queues, build or tear down the scenes, raise the events and finish the operations. The scenes
 * sit in one shared SceneManagerData and are tracked by handle, because callbacks run along the
 * way may add or remove entries. Objects kept across loads live in a separate entry outside the
 * scene list, so a Single load leaves them alone.
 */
#include "Engine/Scene/SceneManager.h"

#include "Engine/Content/Detail/SceneBuilder.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Detail/Lifetime.h"
#include "Engine/Scene/Detail/SceneManagerData.h"
#include "Engine/Scene/SceneObject.h"

#include <algorithm>

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    // Finish invokes the list once and clears it, so a callback that comes later has to run here
    // or it would never run.
    if (_done)
        callback(*this);
    else
        _completed += std::move(callback);
}

void AsyncOperation::Finish(std::string error) {
    // The result is stored before the callbacks run, so they can read Error(), and one that calls
    // OnCompleted again is run at once instead of being added to the list being invoked.
    _done = true;
    _error = std::move(error);
    _completed.Invoke(*this);
    _completed.Clear();
}

SceneManagerData& SceneManagerData::Get() {
    static SceneManagerData data;
    return data;
}

SceneManager::Data& SceneManager::State() {
    return SceneManagerData::Get();
}

SceneManager::Data::SceneEntry* SceneManager::Data::Find(int handle) {
    // 0 is the handle of a default Scene and names no entry.
    if (handle == 0) return nullptr;
    if (kept && kept->handle == handle) return kept.get();
    for (auto& s : scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// The reference stays good while the scene list grows, since the list holds pointers to the
// entries; it ends when the entry is erased. The caller sets loaded: CreateScene at once,
// ProcessPendingLoads only after the build succeeds.
SceneManager::Data::SceneEntry& SceneManager::Data::NewScene(std::string name, std::string path) {
    auto entry = std::make_unique<SceneEntry>();
    entry->handle = nextHandle++;
    entry->name = std::move(name);
    entry->path = std::move(path);
    scenes.push_back(std::move(entry));
    return *scenes.back();
}

SceneManager::Data::SceneEntry& SceneManager::Data::EnsureDefaultScene() {
    for (auto& s : scenes)
        if (s->loaded && !s->unloading) {
            // An active scene that is already set is not replaced, even if this loop finds another
            // one first.
            if (activeHandle == 0) activeHandle = s->handle;
            return *s;
        }
    SceneEntry& entry = NewScene("Untitled", "");
    entry.loaded = true;
    activeHandle = entry.handle;
    return entry;
}

// Made on first use and held outside the scene list, which keeps it out of SceneCount, GetSceneAt
// and the unloading done by a Single load.
SceneManager::Data::SceneEntry& SceneManager::Data::Kept() {
    if (!kept) {
        kept = std::make_unique<SceneEntry>();
        kept->handle = nextHandle++;
        kept->name = "DontDestroyOnLoad";
        kept->loaded = true;
    }
    return *kept;
}

namespace {
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
};
struct PendingUnload {
    int handle;
    std::shared_ptr<AsyncOperation> op;
};

// What the scene manager keeps beside the scenes themselves.
struct Queues {
    std::vector<PendingLoad> pendingLoads;
    std::vector<PendingUnload> pendingUnloads;
    Delegate<void(Scene, LoadSceneMode)> loaded;
    Delegate<void(Scene)> unloaded;
    Delegate<void(Scene, Scene)> activeChanged;
};

// A function-local static is built on first call, so the queues are ready whenever another static
// initializer asks for them.
Queues& Q() {
    static Queues queues;
    return queues;
}

// Only the side effect of the initializer matters: it ties the three stages to the frame loop
// during static initialization, before anyone calls the scene manager.
[[maybe_unused]] const bool g_hooked = [] {
    Runtime::Hook(FrameStage::SceneLoads) += [] { SceneManager::ProcessPendingLoads(); };
    Runtime::Hook(FrameStage::SceneUnloads) += [] { SceneManager::ProcessPendingUnloads(); };
    Runtime::Hook(FrameStage::ResetScenes) += [] { SceneManager::Reset(); };
    return true;
}();

// Compares addresses without following the pointer, so it can be asked about an object that a
// callback may already have freed.
bool Holds(const std::vector<std::unique_ptr<SceneObject>>& roots, const SceneObject* object) {
    return std::any_of(roots.begin(), roots.end(), [&](auto& p) { return p.get() == object; });
}
} // namespace

// The name is not checked here; a scene that does not exist is reported through the operation's
// Error() when the queue is processed.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    Q().pendingLoads.push_back({std::string(name), mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto op = std::make_shared<AsyncOperation>();
    auto& data = State();
    auto* entry = data.Find(scene.Handle());
    // The kept scene can't be unloaded this way, and a second request for the same scene is
    // refused. A refused operation comes back already finished, so OnCompleted on it runs at once.
    if (!entry || entry == data.kept.get() || !entry->loaded || entry->unloading) {
        op->Finish("scene is not loaded");
        return op;
    }
    // Marked now although the teardown comes later: from here on searches, GetSceneByName and
    // SetActiveScene pass the scene over.
    entry->unloading = true;
    op->SetScene(scene);
    Q().pendingUnloads.push_back({entry->handle, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // An unknown name gives handle 0, which ends in the "scene is not loaded" result.
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::CreateScene(std::string_view name) {
    auto& entry = State().NewScene(std::string(name), "");
    entry.loaded = true;
    if (State().activeHandle == 0) State().activeHandle = entry.handle;
    return Scene(entry.handle);
}

Scene SceneManager::GetActiveScene() {
    return Scene(State().activeHandle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& data = State();
    auto* entry = data.Find(scene.Handle());
    if (!entry || entry == data.kept.get() || !entry->loaded || entry->unloading) return false;
    Scene previous(data.activeHandle);
    data.activeHandle = entry->handle;
    // Raised after the handle is stored, so handlers see the new scene as active; choosing the
    // scene that is already active returns true without an event.
    if (previous != scene) Q().activeChanged.Invoke(previous, scene);
    return true;
}

int SceneManager::SceneCount() {
    int count = 0;
    for (auto& s : State().scenes)
        if (s->loaded) ++count;
    return count;
}

// Uses the same filter as SceneCount, so 0 to SceneCount() - 1 are the usable indices. With A
// loaded, B still loading and C loaded, index 1 skips B and gives C. An index out of range gives a
// default Scene.
Scene SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (auto& s : State().scenes) {
        if (!s->loaded) continue;
        if (i++ == index) return Scene(s->handle);
    }
    return {};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : State().scenes)
        if (s->loaded && !s->unloading && s->name == name) return Scene(s->handle);
    return {};
}

bool SceneManager::SceneExists(std::string_view name) {
    return !Resources::ResolveFile("Scenes/" + std::string(name) + ".json").empty();
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Only roots belong to a scene's list, so the whole tree around the object moves with it.
    while (object->Parent())
        object = object->Parent();
    auto& kept = State().Kept();
    if (object->GetScene().Handle() == kept.handle) return;
    object->Reparent(nullptr, kept.handle);
}

bool SceneManager::MoveGameObjectToScene(SceneObject* object, Scene scene) {
    if (!object || !scene.IsValid()) return false;
    while (object->Parent())
        object = object->Parent();
    // Skipped when the scene already matches, because Reparent would take the root out and append
    // it at the end, changing the root order.
    if (object->GetScene().Handle() != scene.Handle()) object->Reparent(nullptr, scene.Handle());
    return true;
}

Delegate<void(Scene, LoadSceneMode)>& SceneManager::SceneLoaded() {
    return Q().loaded;
}
Delegate<void(Scene)>& SceneManager::SceneUnloaded() {
    return Q().unloaded;
}
Delegate<void(Scene, Scene)>& SceneManager::ActiveSceneChanged() {
    return Q().activeChanged;
}

std::vector<Scene> SceneManager::AllScenesForSearch() {
    std::vector<Scene> out;
    for (auto& s : State().scenes)
        if (s->loaded && !s->unloading) out.emplace_back(s->handle);
    if (State().kept) out.emplace_back(State().kept->handle);
    return out;
}

namespace {
void UnloadNow(SceneManager::Data& data, int handle) {
    auto it =
        std::find_if(data.scenes.begin(), data.scenes.end(), [&](auto& s) { return s->handle == handle; });
    if (it == data.scenes.end()) return;
    (*it)->unloading = true;
    // Roots may be added or removed by OnDestroy callbacks; take them one at a time.
    while (!(*it)->roots.empty()) {
        // TearDown may run code that frees this root or moves it elsewhere, so it is freed here
        // only if the scene still holds it. The entry is then looked up again, as the scene list
        // may have changed and left the iterator stale.
        SceneObject* root = (*it)->roots.front().get();
        Lifetime::TearDown(root);
        if (Holds((*it)->roots, root)) Lifetime::Free(root);
        it = std::find_if(data.scenes.begin(), data.scenes.end(),
                          [&](auto& s) { return s->handle == handle; });
        if (it == data.scenes.end()) return;
    }
    // Erased before the event is raised, so handlers get a handle that is no longer valid and an
    // active scene already chosen from those that remain.
    data.scenes.erase(it);
    if (data.activeHandle == handle) {
        data.activeHandle = 0;
        for (auto& s : data.scenes)
            if (s->loaded && !s->unloading) {
                data.activeHandle = s->handle;
                break;
            }
    }
    Q().unloaded.Invoke(Scene(handle));
}
} // namespace

void SceneManager::ProcessPendingLoads() {
    auto& data = State();
    if (Q().pendingLoads.empty()) return;
    // Works on a batch of its own: a load requested by a callback during this loop goes into the
    // emptied queue and waits for the next call.
    auto loads = std::move(Q().pendingLoads);
    Q().pendingLoads.clear();
    for (auto& load : loads) {
        std::string path = "Scenes/" + load.name + ".json";
        auto text = Resources::LoadText(path);
        // Read before anything is unloaded, so a missing file leaves the current scenes in place
        // even for a Single load.
        if (!text) {
            std::string error = "Scene '" + load.name + "' does not exist (" + path + ")";
            Debug::ForceError(error);
            load.op->Finish(error);
            continue;
        }
        if (load.mode == LoadSceneMode::Single) {
            // Handles are copied first because UnloadNow erases from the list being walked.
            std::vector<int> handles;
            for (auto& s : data.scenes)
                handles.push_back(s->handle);
            for (int h : handles)
                UnloadNow(data, h);
        }
        auto& entry = data.NewScene(load.name, path);
        int handle = entry.handle;
        int previousLoading = data.loadingHandle;
        // While this is set, SceneObject::Create places objects without a usable scene of their
        // own here instead of in the active scene. The previous value is put back on both the
        // failing and the successful path.
        data.loadingHandle = handle;
        std::string error = SceneBuilder::BuildScene(handle, *text, path);
        if (!error.empty()) {
            data.loadingHandle = previousLoading;
            UnloadNow(data, handle);
            Debug::ForceError(error);
            load.op->Finish(error);
            continue;
        }
        Data::SceneEntry* built = data.Find(handle);
        // Order matters: the scene is marked loaded, and made active if due, before ActivateScene,
        // so code run there finds it through searches and GetActiveScene. SceneLoaded handlers run
        // next, and the operation finishes last with its scene already set.
        built->loaded = true;
        if (load.mode == LoadSceneMode::Single || data.activeHandle == 0) data.activeHandle = handle;
        Lifetime::ActivateScene(handle);
        data.loadingHandle = previousLoading;
        load.op->SetScene(Scene(handle));
        Q().loaded.Invoke(Scene(handle), load.mode);
        load.op->Finish();
    }
}

void SceneManager::ProcessPendingUnloads() {
    auto& data = State();
    if (Q().pendingUnloads.empty()) return;
    auto unloads = std::move(Q().pendingUnloads);
    Q().pendingUnloads.clear();
    for (auto& u : unloads) {
        // Does nothing if the scene went away in the meantime, for example through a Single load;
        // the operation still finishes without an error.
        UnloadNow(data, u.handle);
        u.op->Finish();
    }
}

void SceneManager::Reset() {
    auto& data = State();
    // Handlers belong to whoever ran before the reset; they must not see the teardown.
    Q().loaded.Clear();
    Q().unloaded.Clear();
    Q().activeChanged.Clear();
    Q().pendingLoads.clear();
    Q().pendingUnloads.clear();
    std::vector<int> handles;
    for (auto& s : data.scenes)
        handles.push_back(s->handle);
    for (int h : handles)
        UnloadNow(data, h);
    // The kept objects go after the ordinary scenes, with the same check for roots that were freed
    // or moved during their teardown.
    if (data.kept) {
        while (!data.kept->roots.empty()) {
            SceneObject* root = data.kept->roots.front().get();
            Lifetime::TearDown(root);
            if (Holds(data.kept->roots, root)) Lifetime::Free(root);
        }
        data.kept.reset();
    }
    // nextHandle is left as it is, so a Scene held from before the reset does not match one made
    // afterwards.
    data.activeHandle = 0;
    data.loadingHandle = 0;
}

} // namespace Engine
