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
    using RefAssign = std::function<bool(SceneObject* object, std::string_view componentType)>;
    virtual void VisitRef(std::string_view name, RefTarget target, RefAssign assign,
                          const std::string& current) = 0;
    // A reference to an asset by path; `load` stores the asset and says whether it was found.
    virtual void VisitAsset(std::string_view name, const std::function<bool(const std::string&)>& load,
                            const std::string& current) = 0;
    // Arrays: `resize` sets the length when reading; `element` visits element i with a visitor
    // positioned on it.
    virtual void VisitArray(std::string_view name, std::size_t currentSize,
                            const std::function<void(std::size_t)>& resize,
                            const std::function<void(FieldVisitor&, std::size_t)>& element) = 0;
    // A nested record with its own Fields(FieldVisitor&).
    virtual void VisitStruct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;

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
                               const std::function<bool(Component*)>& matches);
std::string RefPathOf(const SceneObject* object);
SceneObject* ObjectOf(Component* component);
// Asset fields, without the asset loader's header (see Resources).
std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
std::string AssetPathOf(const void* asset);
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
        VisitRef(
            name, std::is_same_v<Target, SceneObject> ? RefTarget::Object : RefTarget::Component,
            [&value](SceneObject* object, std::string_view componentType) -> bool {
                if constexpr (std::is_same_v<Target, SceneObject>) {
                    value = object;
                    return object != nullptr;
                } else {
                    Component* c = Detail::FindComponentForRef(object, componentType, [](Component* c) {
                        return dynamic_cast<Target*>(c) != nullptr;
                    });
                    value = c ? dynamic_cast<Target*>(c) : nullptr;
                    return c != nullptr;
                }
            },
            current);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        using Asset = typename T::element_type;
        VisitAsset(
            name,
            [&value](const std::string& path) {
                value = std::static_pointer_cast<Asset>(Detail::LoadAsset(typeid(Asset), path));
                return value != nullptr;
            },
            value ? Detail::AssetPathOf(value.get()) : std::string());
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
