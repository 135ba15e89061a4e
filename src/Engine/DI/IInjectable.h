#pragma once

namespace Engine::DI {

class IObjectResolver;

// An object the container does not construct (a scene component) but fills in after the fact:
// it pulls what it needs from the resolver. The resolver is only valid during the call; keep what
// it returns, not the resolver.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(const IObjectResolver& resolver) = 0;
};

} // namespace Engine::DI
