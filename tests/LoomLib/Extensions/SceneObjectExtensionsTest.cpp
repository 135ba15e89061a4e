/*
 * Checks helpers that work on an object's descendants, using one small tree that the fixture
 * builds afresh for each test. The tree has a grandchild and an inactive child, because the
 * helpers differ there: the component search skips inactive objects, while setting layers and
 * removing children include them.
 */
#include "LoomLib/Extensions/SceneObjectExtensions.h"

#include "Engine/Probe.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using LoomLib::Extensions::SceneObjectExtensions;
using Tests::Probe;

namespace {
class SceneObjectExtensionsTest : public Tests::EngineFixture {
protected:
    // root(probe) ─ a(probe) ─ a1(probe)
    //             ├ b (inactive, probe)
    //             └ c(probe)
    void SetUp() override {
        EngineFixture::SetUp();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root->GetTransform());
        a1 = SceneObject::Create("a1", a->GetTransform());
        b = SceneObject::Create("b", root->GetTransform());
        c = SceneObject::Create("c", root->GetTransform());
        // Each probe carries its object's name, so a search result can be compared as a list of
        // names, order included.
        for (SceneObject* o : {root, a, a1, b, c})
            o->AddComponent<Probe>()->label = o->Name();
        b->SetActive(false);
    }
    // Raw pointers cannot tell that their object has been destroyed, so the removal test wraps the
    // ones it checks afterwards in Ref.
    SceneObject *root, *a, *a1, *b, *c;
};
} // namespace

TEST_F(SceneObjectExtensionsTest, ComponentsOfActiveDescendantsWithoutSelf) {
    std::vector<std::string> labels;
    for (Probe* p : SceneObjectExtensions::GetComponentsInChildrenWithoutSelf<Probe>(root))
        labels.push_back(p->label);
    // Parents come before their children and a branch is finished before the next sibling, so a1
    // stands ahead of c.
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "a1", "c"}));
    EXPECT_TRUE(SceneObjectExtensions::GetComponentsInChildrenWithoutSelf<Probe>(a1).empty());
}

TEST_F(SceneObjectExtensionsTest, LayerGoesDownTheWholeTree) {
    SceneObjectExtensions::SetLayerRecursively(a, 8);
    EXPECT_EQ(a->Layer(), 8);
    EXPECT_EQ(a1->Layer(), 8);
    EXPECT_EQ(root->Layer(), 0);
    SceneObjectExtensions::SetLayerRecursively(root, 5);
    for (SceneObject* o : {root, a, a1, b, c})
        EXPECT_EQ(o->Layer(), 5) << o->Name();
}

TEST_F(SceneObjectExtensionsTest, RemoveAllChildrenDestroysEveryChildAtTheEndOfTheFrame) {
    Ref<SceneObject> grandchild(a1), inactive(b);
    SceneObjectExtensions::RemoveAllChildren(root);
    EXPECT_EQ(root->Children().size(), 3u) << "destroys are deferred";
    Runtime::RunFrame();
    EXPECT_TRUE(root->Children().empty());
    EXPECT_FALSE(grandchild);
    EXPECT_FALSE(inactive);
    EXPECT_NE(root->GetComponent<Probe>(), nullptr);
}
