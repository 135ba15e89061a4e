#pragma once

#include "Engine/DI/Registration.h"

namespace Engine::DI {

// Names the services a registration answers. Use it before the container is built.
template <class T> class RegistrationBuilder {
public:
    // A null registration (one the builder refused) accepts the calls and does nothing.
    explicit RegistrationBuilder(Registration* registration) : _registration(registration) {}

    // Resolvable as each listed type, and no longer as itself unless AsSelf is added.
    template <class... I> RegistrationBuilder& As() {
        if (_registration) (_registration->AddService<T, I>(), ...);
        return *this;
    }
    RegistrationBuilder& AsSelf() { return As<T>(); }
    // Without reflection the interfaces have to be listed; kept for composition roots that read
    // like the game's own.
    template <class... I> RegistrationBuilder& AsImplementedInterfaces() { return As<I...>(); }

private:
    Registration* _registration;
};

} // namespace Engine::DI
