/*
 * Resolves services to objects, building them on demand. A request goes through Find or FindAll,
 * which look in this container and its ancestors; Get hands each hit to Object, which returns a
 * stored instance or chooses the container that caches or creates the object. Create runs the
 * factory with the registration on _resolving, so that nested requests can be checked for cycles,
 * and records the result in _owned, which Dispose unwinds from the back.
 */
#include "Engine/DI/Container.h"

#include "Engine/Core/Debug.h"
#include "Engine/DI/Registration.h"
#include "Engine/DI/TypeName.h"

#include <algorithm>

namespace Engine::DI {

namespace {
// Pops the resolution stack however the factory leaves.
class ResolvingGuard {
public:
    ResolvingGuard(std::vector<const Registration*>& stack, const Registration* r) : _stack(stack) {
        _stack.push_back(r);
    }
    ~ResolvingGuard() { _stack.pop_back(); }
    ResolvingGuard(const ResolvingGuard&) = delete;
    ResolvingGuard& operator=(const ResolvingGuard&) = delete;

private:
    std::vector<const Registration*>& _stack;
};
} // namespace

Container::Container(std::vector<std::unique_ptr<Registration>> registrations, Container* parent)
    : _registrations(std::move(registrations)), _parent(parent) {
    // Indexing in registration order lets Find take the last entry as the winner and FindAll list
    // them in order. The index and the cache point at the registrations, which stay put because
    // each has its own heap allocation.
    for (auto& registration : _registrations) {
        registration->Seal();
        for (std::size_t i = 0; i < registration->services.size(); ++i)
            _index[std::type_index(*registration->services[i].type)].emplace_back(registration.get(), i);
    }
    if (_parent) _parent->_children.push_back(this);
}

Container::~Container() {
    Dispose();
    // A parent that was disposed first has already cleared _parent, so there is nothing to leave
    // then.
    if (_parent) std::erase(_parent->_children, this);
}

void Container::InjectComponents() {
    for (auto& registration : _registrations) {
        if (registration->kind != Registration::Kind::Component) continue;
        if (auto* injectable = registration->asInjectable(registration->instance.get()))
            injectable->Inject(*this);
    }
}

void Container::CreateEntryPoints() {
    for (auto& registration : _registrations) {
        if (!registration->isEntryPoint) continue;
        // Going through Object caches a singleton or scoped entry point, so a later Resolve
        // returns the same object that gets started.
        auto object = Object(*this, *registration);
        if (object) _entryPoints.push_back({object, registration->asStartable(object.get())});
    }
}

void Container::StartEntryPoints() {
    if (_started || _disposed) return;
    _started = true;
    // A Start may dispose this container, which empties the list, so both conditions are tested
    // again before each step.
    for (std::size_t i = 0; i < _entryPoints.size() && !_disposed; ++i) {
        if (auto* startable = _entryPoints[i].startable) startable->Start();
    }
}

void Container::Dispose() {
    if (_disposed) return;
    // Set before anything is released, so a nested Dispose returns at once and requests made to
    // this container during teardown are refused.
    _disposed = true;
    // Children hold on to our singletons, so they go first.
    auto children = std::move(_children);
    _children.clear();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->Dispose();
        (*it)->_parent = nullptr;
    }
    // These references go first; otherwise popping _owned below could not free an object that the
    // cache still shares.
    _entryPoints.clear();
    _cache.clear();
    // Release each object right after disposing it, so destructors run in the same order.
    while (!_owned.empty()) {
        Owned owned = std::move(_owned.back());
        _owned.pop_back();
        if (owned.disposable) owned.disposable->Dispose();
    }
    for (auto& registration : _registrations)
        registration->instance.reset();
}

bool Container::IsRegisteredComponent(const IInjectable& target) const {
    return std::any_of(_registrations.begin(), _registrations.end(), [&](const auto& registration) {
        return registration->kind == Registration::Kind::Component && registration->instance &&
               registration->asInjectable(registration->instance.get()) == &target;
    });
}

std::shared_ptr<void> Container::ResolveService(const std::type_info& type, bool required) const {
    if (_disposed) {
        Debug::LogError("DI: " + TypeName::Of(type) + " was asked of a disposed container");
        return nullptr;
    }
    Hit hit{};
    if (!Find(type, hit)) {
        if (required) Debug::LogError("DI: nothing is registered as " + TypeName::Of(type) + Chain());
        return nullptr;
    }
    return Get(hit);
}

std::vector<std::shared_ptr<void>> Container::ResolveAllServices(const std::type_info& type) const {
    std::vector<std::shared_ptr<void>> result;
    if (_disposed) {
        Debug::LogError("DI: " + TypeName::Of(type) + " was asked of a disposed container");
        return result;
    }
    std::vector<Hit> hits;
    FindAll(type, hits);
    for (auto& hit : hits) {
        // An object that could not be built is skipped, so the result can be shorter than the list
        // of hits.
        if (auto object = Get(hit)) result.push_back(std::move(object));
    }
    return result;
}

bool Container::Find(const std::type_info& type, Hit& hit) const {
    auto it = _index.find(std::type_index(type));
    if (it != _index.end()) {
        // The newest local registration wins, and the parent is asked only when this container has
        // none for the type.
        auto [registration, service] = it->second.back();
        hit = {this, registration, service};
        return true;
    }
    return _parent && _parent->Find(type, hit);
}

void Container::FindAll(const std::type_info& type, std::vector<Hit>& hits) const {
    if (_parent) _parent->FindAll(type, hits);
    auto it = _index.find(std::type_index(type));
    if (it == _index.end()) return;
    for (auto [registration, service] : it->second)
        hits.push_back({this, registration, service});
}

std::shared_ptr<void> Container::Get(const Hit& hit) const {
    auto object = Object(*hit.owner, *hit.registration);
    // The object pointer refers to the registered type; the cast makes it point at the requested
    // service, whose address may differ.
    return object ? hit.registration->services[hit.service].cast(object) : nullptr;
}

// The object of `registration` (found in `owner`) as seen from this container.
std::shared_ptr<void> Container::Object(const Container& owner, const Registration& registration) const {
    if (registration.kind != Registration::Kind::Factory) return registration.instance;
    switch (registration.lifetime) {
    case Lifetime::Singleton:
        // The owner builds and caches it, so child scopes share one object and its factory sees
        // the owner's registrations, not those of the child that asked.
        return owner.Cached(registration);
    case Lifetime::Scoped:
        // Cached in the asking container, even when the registration came from a parent: two
        // sibling scopes get two objects.
        return Cached(registration);
    case Lifetime::Transient:
        return Create(registration);
    }
    return nullptr;
}

std::shared_ptr<void> Container::Cached(const Registration& registration) const {
    if (auto it = _cache.find(&registration); it != _cache.end()) return it->second;
    auto object = Create(registration);
    // A failure is not cached, so the next request runs the factory again.
    if (object) _cache[&registration] = object;
    return object;
}

std::shared_ptr<void> Container::Create(const Registration& registration) const {
    // A registration already on the stack is waiting for its own result. If A needs B and B needs
    // A, the stack is A, B when A is asked for again, and the log reads A -> B -> A.
    if (std::find(_resolving.begin(), _resolving.end(), &registration) != _resolving.end()) {
        std::string cycle;
        auto first = std::find(_resolving.begin(), _resolving.end(), &registration);
        for (auto it = first; it != _resolving.end(); ++it)
            cycle += TypeName::Of(*(*it)->type) + " -> ";
        Debug::LogError("DI: dependency cycle: " + cycle + TypeName::Of(*registration.type));
        return nullptr;
    }
    std::shared_ptr<void> object;
    {
        ResolvingGuard guard(_resolving, &registration);
        object = registration.factory(*this);
    }
    if (!object) {
        // The guard has already popped this registration, so Chain lists only the outer factories
        // still running.
        Debug::LogError("DI: the factory of " + TypeName::Of(*registration.type) + " returned nothing" +
                        Chain());
        return nullptr;
    }
    // Dependencies finish their own Create first and so sit earlier in the list: if A was built
    // from B, A is disposed before B. Objects without a disposable are kept here too.
    _owned.push_back({object, registration.asDisposable(object.get())});
    return object;
}

// " (while building A -> B)" for error lines, or nothing outside a factory.
std::string Container::Chain() const {
    if (_resolving.empty()) return {};
    std::string chain = " (while building ";
    for (std::size_t i = 0; i < _resolving.size(); ++i) {
        if (i > 0) chain += " -> ";
        chain += TypeName::Of(*_resolving[i]->type);
    }
    return chain + ")";
}

} // namespace Engine::DI
