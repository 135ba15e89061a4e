#pragma once

#include "Engine/Content/ContentLimits.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class SceneObject;

// A borrowed callable, for callbacks made while a field is visited: nothing is copied or allocated,
// so the callable must outlive the call it is passed to.
template <class Signature> class FunctionRef;
template <class R, class... Args> class FunctionRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& f) // NOLINT: converts like std::function does
        : _object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return _call(_object, std::forward<Args>(args)...); }

private:
    void* _object;
    R (*_call)(void*, Args...);
};

// Walks the serialised fields of a component or record. Each component lists its fields once, in
// Fields(FieldVisitor&); readers (the content loader) and writers use the same list. An empty name
// addresses the current value itself (array elements).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual bool IsReading() const = 0;
    // Whether the source holds a value for the name (writers: always true).
    virtual bool Has(std::string_view name) const = 0;

    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, std::int32_t& v) = 0;
    virtual void Visit(std::string_view name, std::int64_t& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, double& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, Vector2& v) = 0;
    virtual void Visit(std::string_view name, Vector3& v) = 0;
    virtual void Visit(std::string_view name, Color& v) = 0;
    virtual void VisitEnum(std::string_view name, std::int32_t& v, std::span<const EnumEntry> entries) = 0;

    // A reference to a scene object; `assign` stores the found object (and its component) in the
    // field and says whether the object had what the field needs. `componentType` may name the
    // registered component type wanted. Readers resolve references after the whole tree exists.
    // `target` says whether the field holds the object itself or one of its components.
    enum class RefTarget { Object, Component };
    // Kept until the references resolve, so it holds the field itself rather than a callable.
    struct RefAssign {
        bool (*assign)(void* field, SceneObject* object, std::string_view componentType);
        void* field;
        bool operator()(SceneObject* object, std::string_view componentType) const {
            return assign(field, object, componentType);
        }
    };
    virtual void VisitRef(std::string_view name, RefTarget target, RefAssign assign,
                          const std::string& current) = 0;
    // A reference to an asset by path; `load` stores the asset and says whether it was found.
    virtual void VisitAsset(std::string_view name, FunctionRef<bool(const std::string&)> load,
                            const std::string& current) = 0;
    // Arrays: `resize` sets the length when reading; `element` visits element i with a visitor
    // positioned on it.
    virtual void VisitArray(std::string_view name, std::size_t currentSize,
                            FunctionRef<void(std::size_t)> resize,
                            FunctionRef<void(FieldVisitor&, std::size_t)> element) = 0;
    // A nested record with its own Fields(FieldVisitor&).
    virtual void VisitStruct(std::string_view name, FunctionRef<void(FieldVisitor&)> fields) = 0;

    // The values a number field (or each coordinate of a vector field) may take. Readers refuse
    // content outside them; the field keeps its value.
    using Range = ContentRange;
    // Called after a bounded field was visited; readers report values outside the range.
    virtual void CheckRange(std::string_view, std::span<const float>, Range) {}

    template <class T> void Field(std::string_view name, T& value);
    // A float, a vector or a list of them, each coordinate within `range`.
    template <class T> void Field(std::string_view name, T& value, Range range);
};

namespace Detail {
template <class T, class = void> struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Finds the component of type T on an object, optionally of a registered type name.
Component* FindComponentForRef(SceneObject* object, std::string_view componentType,
                               bool (*matches)(Component*));
std::string RefPathOf(const SceneObject* object);
SceneObject* ObjectOf(Component* component);
// Asset fields, without the asset loader's header (see Resources).
std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
std::string AssetPathOf(const void* asset);

// Stores the found object (or its component) in a field of type R, a Ref.
template <class R> bool AssignRef(void* field, SceneObject* object, std::string_view componentType) {
    auto& value = *static_cast<R*>(field);
    using T = std::remove_cvref_t<decltype(*value.Raw())>;
    if constexpr (std::is_same_v<T, SceneObject>) {
        value = object;
        return object != nullptr;
    } else {
        Component* c = FindComponentForRef(object, componentType,
                                           [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        value = c ? dynamic_cast<T*>(c) : nullptr;
        return c != nullptr;
    }
}
} // namespace Detail

template <class T> void FieldVisitor::Field(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                  std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
        Visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::int32_t>(value);
        VisitEnum(name, raw, EnumEntries<T>());
        value = static_cast<T>(raw);
    } else if constexpr (Detail::IsRef<T>::value) {
        using Target = std::remove_cvref_t<decltype(*value.Raw())>;
        std::string current;
        if (!IsReading() && value) {
            if constexpr (std::is_same_v<Target, SceneObject>)
                current = Detail::RefPathOf(value.Get());
            else
                current = Detail::RefPathOf(Detail::ObjectOf(dynamic_cast<Component*>(value.Get())));
        }
        VisitRef(name, std::is_same_v<Target, SceneObject> ? RefTarget::Object : RefTarget::Component,
                 RefAssign{&Detail::AssignRef<T>, &value}, current);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        using Asset = typename T::element_type;
        VisitAsset(
            name,
            [&value](const std::string& path) {
                value = std::static_pointer_cast<Asset>(Detail::LoadAsset(typeid(Asset), path));
                return value != nullptr;
            },
            !IsReading() && value ? Detail::AssetPathOf(value.get()) : std::string());
    } else if constexpr (Detail::IsVector<T>::value) {
        VisitArray(
            name, value.size(), [&value](std::size_t n) { value.resize(n); },
            [&value](FieldVisitor& v, std::size_t i) {
                auto& element = value[i];
                v.Field(std::string_view(), element);
            });
    } else if constexpr (Detail::HasFields<T>::value) {
        VisitStruct(name, [&value](FieldVisitor& v) { value.Fields(v); });
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a serialised field");
    }
}

template <class T> void FieldVisitor::Field(std::string_view name, T& value, Range range) {
    if constexpr (std::is_same_v<T, float>) {
        T read = value;
        Visit(name, read);
        CheckRange(name, std::span<const float>(&read, 1), range);
        if (!IsReading() || (read >= range.min && read <= range.max)) value = read;
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
        T read = value;
        Visit(name, read);
        float c[3] = {read.x, read.y, 0.0f};
        if constexpr (std::is_same_v<T, Vector3>) c[2] = read.z;
        const std::span<const float> coordinates(c, std::is_same_v<T, Vector3> ? 3 : 2);
        CheckRange(name, coordinates, range);
        bool inside = true;
        for (float x : coordinates)
            inside = inside && x >= range.min && x <= range.max;
        if (!IsReading() || inside) value = read;
    } else if constexpr (Detail::IsVector<T>::value) {
        VisitArray(
            name, value.size(), [&value](std::size_t n) { value.resize(n); },
            [&value, range](FieldVisitor& v, std::size_t i) {
                auto& element = value[i];
                v.Field(std::string_view(), element, range);
            });
    } else {
        static_assert(sizeof(T) == 0, "only numbers, vectors and lists of them take a range");
    }
}

} // namespace Engine
