#include "Engine/Core/CachedCast.h"

#include "Engine/Scene/Behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {
struct IFoo {
    virtual ~IFoo() = default;
    int foo = 1;
};
struct IBar {
    virtual ~IBar() = default;
    int bar = 2;
};
// Plain single inheritance, an interface ahead of the component base (the component is not at the
// start of the object), several interfaces, and a class derived from one with several bases.
class Plain : public Behaviour {};
class FooFirst : public IFoo, public Behaviour {};
class Both : public Behaviour, public IFoo, public IBar {
    double _pad = 0;
};
class DerivedBoth : public Both {
    int _more = 0;
};
class BarOnly : public IBar, public Component {};

// Many types, more than a table holds, to show answers stay right when slots are taken over.
template <int N> class Many : public std::conditional_t<N % 3 == 0, Both, Plain> {};
template <int... N> std::vector<std::unique_ptr<Component>> MakeMany(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Component>> out;
    (out.push_back(std::make_unique<Many<N>>()), ...);
    return out;
}

template <class T>
void ExpectSameAsDynamicCast(const std::vector<std::unique_ptr<Component>>& objects, const char* target) {
    for (const auto& object : objects)
        EXPECT_EQ(Detail::CachedCast<T>(object.get()), dynamic_cast<T*>(object.get()))
            << target << " from " << typeid(*object).name();
}
} // namespace

TEST(CachedCastTest, AnswersAsDynamicCastAcrossAHierarchyColdAndWarm) {
    std::vector<std::unique_ptr<Component>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<FooFirst>());
    objects.push_back(std::make_unique<Both>());
    objects.push_back(std::make_unique<DerivedBoth>());
    objects.push_back(std::make_unique<BarOnly>());
    objects.push_back(std::make_unique<Plain>()); // a second object of a known type
    // The first round fills the tables, the second answers from them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ExpectSameAsDynamicCast<Behaviour>(objects, "Behaviour");
        ExpectSameAsDynamicCast<IFoo>(objects, "IFoo");
        ExpectSameAsDynamicCast<IBar>(objects, "IBar");
        ExpectSameAsDynamicCast<Both>(objects, "Both");
        ExpectSameAsDynamicCast<DerivedBoth>(objects, "DerivedBoth");
        ExpectSameAsDynamicCast<FooFirst>(objects, "FooFirst");
    }
    // The interfaces really sit away from the component part, so the offsets are exercised.
    auto* both = static_cast<Both*>(objects[2].get());
    EXPECT_NE(static_cast<void*>(Detail::CachedCast<IBar>(objects[2].get())), static_cast<void*>(both));
    EXPECT_EQ(Detail::CachedCast<IBar>(objects[2].get())->bar, 2);
    EXPECT_EQ(Detail::CachedCast<IFoo>(objects[1].get())->foo, 1);
    EXPECT_EQ(Detail::CachedCast<IBar>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(CachedCastTest, TheSourcesPlaceInTheObjectCounts) {
    // One most-derived type holding the source type twice: each place has its own offset.
    struct Left : IFoo {
        int left = 3;
    };
    struct Right : IFoo {
        int right = 4;
    };
    struct Twice : Component, Left, Right {};
    Twice object;
    IFoo* viaLeft = static_cast<Left*>(&object);
    IFoo* viaRight = static_cast<Right*>(&object);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Detail::CachedCast<Component>(viaRight), static_cast<Component*>(&object));
        EXPECT_EQ(Detail::CachedCast<Component>(viaLeft), static_cast<Component*>(&object));
        EXPECT_EQ(Detail::CachedCast<Right>(viaLeft), static_cast<Right*>(&object));
        EXPECT_EQ(Detail::CachedCast<Left>(viaRight), static_cast<Left*>(&object));
        EXPECT_EQ(Detail::CachedCast<IBar>(viaLeft), nullptr);
    }
    const Component* constant = &object;
    EXPECT_EQ(Detail::ComponentCast<Right>(constant), static_cast<const Right*>(&object));
}

TEST(CachedCastTest, MoreTypesThanTheTableHoldsStayRight) {
    auto objects = MakeMany(std::make_integer_sequence<int, 150>{});
    for (int round = 0; round < 3; ++round) {
        ExpectSameAsDynamicCast<IBar>(objects, "IBar");
        ExpectSameAsDynamicCast<Plain>(objects, "Plain");
        ExpectSameAsDynamicCast<Many<42>>(objects, "Many<42>");
    }
}
