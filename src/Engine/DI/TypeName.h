#pragma once

#include <string>
#include <typeinfo>

namespace Engine::DI {

// Readable C++ type names for error lines ("App::Game::View::StageView", not "N3App4Game...").
class TypeName {
public:
    static std::string Of(const std::type_info& type);
    template <class T> static std::string Of() { return Of(typeid(T)); }
};

} // namespace Engine::DI
