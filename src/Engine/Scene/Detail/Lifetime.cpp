/*
 * Wakes, starts, updates and destroys behaviours by hooking handlers into the stages of the frame.
 * Awaken registers a behaviour in the per-frame lists and in the pending starts; the Start stage
 * empties the latter, and the update stages walk the former. Destroy requests wait in a queue, or
 * in a delayed list until due, and the Destroys stage tears down and frees them. Callbacks can
 * re-enter nearly all of this, so loops go by index, entries carry life tokens, and lists are
 * compacted only when no hook is running.
 */
#include "Engine/Scene/Detail/Lifetime.h"

#include "Engine/Core/Assert.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace Engine {

namespace {
// A behaviour in a list of the frame loop; the token tells when it has been freed meanwhile.
struct Entry {
    // Null once the entry has left its list; the empty slot is erased later.
    Behaviour* behaviour;
    std::shared_ptr<LifeToken> life;
};

struct DestroyEntry {
    Object* object;
    std::shared_ptr<LifeToken> life;
    // Game time at which a delayed entry falls due; entries already in destroyQueue are not
    // checked against it.
    double due;
};

struct LifetimeState {
    // Woken, in order of waking: one list for each per-frame hook, which a behaviour leaves once its
    // class is found to leave that hook empty.
    std::array<std::vector<Entry>, 3> hooked;
    std::vector<Entry> pendingStart;
    bool needsCompact = false;
    int dispatching = 0; // hooks running (a hook may run frames of its own, as tests do)
    std::vector<DestroyEntry> destroyQueue;
    std::vector<DestroyEntry> delayed;
    int suspendAwake = 0;
};

LifetimeState& S() {
    static LifetimeState state;
    return state;
}

// Disabled behaviours are listed too; the loops skip them until they become active and enabled.
void Register(Behaviour* b) {
    auto& s = S();
    for (auto& list : s.hooked)
        list.push_back({b, b->Life()});
    if (!b->HasStarted()) s.pendingStart.push_back({b, b->Life()});
}

void StartPending() {
    auto& s = S();
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Entry& e = s.pendingStart[i];
        if (!e.behaviour) continue;
        if (!e.life->alive) {
            e.behaviour = nullptr;
            continue;
        }
        // Not active yet: the entry stays, so Start runs in a later frame once the behaviour is
        // enabled.
        if (!e.behaviour->IsActiveAndEnabled()) continue;
        Behaviour* b = std::exchange(e.behaviour, nullptr);
        b->RunStart(); // may wake more behaviours: `e` is not used after this
    }
    std::erase_if(s.pendingStart, [](const Entry& e) { return !e.behaviour; });
}

// Runs one of the per-frame callbacks on every started, active and enabled behaviour. Behaviours
// woken meanwhile join at the end of the list (and run once started); freed ones are skipped. A
// behaviour whose class leaves the hook empty leaves the list after its first call.
void EachStarted(void (Behaviour::*callback)(), Behaviour::Hook hook, std::vector<Entry>& list) {
    auto& s = S();
    bool leaving = false;
    ++s.dispatching;
    // The size is read again on each pass, so behaviours woken by a callback are reached in the
    // same run.
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].behaviour) continue;
        if (!list[i].life->alive) {
            s.needsCompact = true;
            continue;
        }
        Behaviour* b = list[i].behaviour;
        if (!b->HasStarted() || !b->IsActiveAndEnabled()) continue;
        (b->*callback)();
        // The list only grows meanwhile; the behaviour is freed at the end of the frame at the earliest.
        if (list[i].life->alive && (b->EmptyHooks() & hook)) {
            // Emptied rather than erased, because this loop and any outer one over the same list
            // rely on their indices.
            list[i].behaviour = nullptr;
            leaving = true;
        }
    }
    --s.dispatching;
    if (leaving && s.dispatching == 0) std::erase_if(list, [](const Entry& e) { return !e.behaviour; });
}

void Compact() {
    auto& s = S();
    // While a hook runs, needsCompact stays set and a later call does the sweep.
    if (!s.needsCompact || s.dispatching > 0) return;
    for (auto& list : s.hooked)
        std::erase_if(list, [](const Entry& e) { return !e.behaviour || !e.life->alive; });
    s.needsCompact = false;
}

// Parents before children. TearDown has already run OnDisable on the active tree, so no OnDestroy
// here comes before an OnDisable there.
void CallOnDestroy(SceneObject* object) {
    for (size_t i = 0; i < object->Components().size(); ++i) {
        auto* b = Detail::ComponentCast<Behaviour>(object->Components()[i].get());
        if (!b) continue;
        RoutineRunner::StopAll(b);
        b->RunDestroy();
    }
    for (size_t i = 0; i < object->Children().size(); ++i)
        CallOnDestroy(object->Children()[i].get());
}

void DestroyComponent(Component* component, const LifeToken& life) {
    if (auto* b = Detail::ComponentCast<Behaviour>(component)) {
        RoutineRunner::StopAll(b);
        b->RunDisable();
        b->RunDestroy();
    }
    // The callbacks above may have freed the component, so the token is checked before the pointer
    // is used again.
    if (!life.alive) return;
    if (SceneObject* owner = component->GetSceneObject()) owner->ReleaseComponent(component).reset();
    S().needsCompact = true;
}

void DueDelayed(LifetimeState& s) {
    double now = Time::GameTimeAsDouble();
    for (auto& d : s.delayed)
        if (d.life->alive && d.due <= now && !d.object->IsDestroying()) {
            d.object->MarkDestroying();
            s.destroyQueue.push_back(d);
            d.life = nullptr;
        } else if (!d.life->alive) {
            d.life = nullptr;
        }
    std::erase_if(s.delayed, [](const DestroyEntry& d) { return !d.life; });
}

void ProcessDestroys() {
    auto& s = S();
    if (!s.delayed.empty()) DueDelayed(s);
    // OnDestroy callbacks may destroy more; keep going until the queue is empty.
    for (int round = 0; round < 64 && !s.destroyQueue.empty(); ++round) {
        // Taken out whole, so that callbacks can queue more without disturbing the loop below.
        // Whatever is left after 64 rounds waits for the next call.
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& entry : queue) {
            // An object queued twice, or freed along with its parent earlier in the queue, is
            // skipped here.
            if (!entry.life->alive) continue;
            if (auto* object = Detail::CachedCast<SceneObject>(entry.object)) {
                Lifetime::TearDown(object);
                if (entry.life->alive) Lifetime::Free(object);
            } else if (auto* component = Detail::CachedCast<Component>(entry.object)) {
                DestroyComponent(component, *entry.life);
            }
        }
    }
    Compact();
}

// The dispatching and suspendAwake counters are left alone, since the scopes that raised them will
// still lower them.
void Reset() {
    auto& s = S();
    s.destroyQueue.clear();
    s.delayed.clear();
    for (auto& list : s.hooked)
        list.clear();
    s.pendingStart.clear();
    s.needsCompact = false;
}

// The initialiser runs for its side effect of registering the handlers. List indices differ from
// the hook bits: Update is list 0 with bit 1, FixedUpdate list 1 with bit 2, LateUpdate list 2
// with bit 4.
[[maybe_unused]] const bool g_hooked = [] {
    Runtime::Hook(FrameStage::Start) += [] { StartPending(); };
    Runtime::Hook(FrameStage::FixedUpdate) +=
        [] { EachStarted(&Behaviour::FixedUpdate, Behaviour::kFixedUpdate, S().hooked[1]); };
    Runtime::Hook(FrameStage::Update) +=
        [] { EachStarted(&Behaviour::Update, Behaviour::kUpdate, S().hooked[0]); };
    Runtime::Hook(FrameStage::LateUpdate) +=
        [] { EachStarted(&Behaviour::LateUpdate, Behaviour::kLateUpdate, S().hooked[2]); };
    Runtime::Hook(FrameStage::Destroys) += [] { ProcessDestroys(); };
    Runtime::OnReset() += [] { Reset(); };
    return true;
}();
} // namespace

Lifetime::SuspendAwake::SuspendAwake() {
    // A counter, so nested builds keep awakening suspended until the outermost one ends.
    ++S().suspendAwake;
}
Lifetime::SuspendAwake::~SuspendAwake() {
    --S().suspendAwake;
}
bool Lifetime::IsAwakeSuspended() {
    return S().suspendAwake > 0;
}

void Lifetime::Awaken(Component* c) {
    if (IsAwakeSuspended()) return;
    auto* b = Detail::ComponentCast<Behaviour>(c);
    if (!c->IsAwoken()) {
        if (!b) {
            c->MarkAwoken();
            return;
        }
        // Registered before Awake runs, so behaviours that Awake itself wakes come later in the
        // lists.
        Register(b);
        b->RunAwake();
    }
    // Checked after Awake, which may have disabled, destroyed or deactivated the behaviour. One
    // that awoke earlier comes straight here when its object is reactivated.
    if (b && b->Enabled() && !b->IsDestroying() && b->GetSceneObject() &&
        b->GetSceneObject()->ActiveInHierarchy())
        b->RunEnable();
}

void Lifetime::Activate(SceneObject* object) {
    if (!object || IsAwakeSuspended()) return;
    // Callbacks may add components or children, or deactivate us: index loops, checks each step.
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!object->ActiveInHierarchy()) return;
        Component* c = components[i].get();
        if (!c->IsDestroying()) Awaken(c);
    }
    const auto& children = object->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!object->ActiveInHierarchy()) return;
        SceneObject* child = children[i].get();
        if (child->ActiveSelf()) Activate(child);
    }
}

void Lifetime::ActivateScene(int sceneHandle) {
    for (SceneObject* root : Scene(sceneHandle).GetRootObjects())
        if (root->ActiveSelf() && !root->IsDestroying()) Activate(root);
}

void Lifetime::Deactivate(SceneObject* object) {
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* b = Detail::ComponentCast<Behaviour>(components[i].get());
        if (!b) continue;
        RoutineRunner::StopAll(b);
        b->RunDisable();
    }
    const auto& children = object->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        SceneObject* child = children[i].get();
        // A child that is inactive in its own right was already inactive, so its subtree is
        // skipped.
        if (child->ActiveSelf()) Deactivate(child);
    }
}

bool Lifetime::QueueDestroy(Object* object, float delay) {
    INKGUARD_REFUSE(!Detail::CachedCast<Transform>(object),
                    "Destroying a Transform is not allowed; destroy its scene object instead", false);
    // Zero or negative delays go straight to the queue; delayed objects are marked as destroying
    // only when DueDelayed moves them.
    DestroyEntry entry{object, object->Life(), Time::GameTimeAsDouble() + delay};
    if (delay > 0.0f)
        S().delayed.push_back(std::move(entry));
    else
        S().destroyQueue.push_back(std::move(entry));
    return true;
}

// Marked first, so callbacks already see the object as going away. Freeing is left to the caller,
// which must check the life token first.
void Lifetime::TearDown(SceneObject* object) {
    if (!object) return;
    object->MarkDestroying();
    if (object->ActiveInHierarchy()) Deactivate(object);
    CallOnDestroy(object);
}

void Lifetime::Free(SceneObject* object) {
    if (!object) return;
    // Detach hands over ownership, and resetting the result frees the tree; the lists still hold
    // its entries until Compact.
    object->Detach().reset();
    S().needsCompact = true;
}

} // namespace Engine
