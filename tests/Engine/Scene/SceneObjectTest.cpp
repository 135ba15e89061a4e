/*
 * Checks the life of objects and components: callback order, activation, destruction, hierarchy
 * and per-frame hooks. Probes write "label:Hook" entries into one shared journal, which the
 * fixture clears before each test. The tests step the engine by hand with Runtime::RunFrame, and
 * much of what they check is timing: on an active object Awake and OnEnable run inside
 * AddComponent, Start waits for a frame, and destruction waits for a frame's end.
 */
#include "Engine/Scene/SceneObject.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Probe.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using Tests::Probe;

// Scene files name components by a type text, so Probe has to be registered before a file with
// "type": "Probe" can load.
INKGUARD_REGISTER_COMPONENT(Tests::Probe);

namespace {
// Update inherited from a class between it and Behaviour; FixedUpdate and LateUpdate left empty.
class Ticking : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
class Inherits : public Ticking {};
// Overrides nothing, so all three per-frame hooks count as empty.
class Quiet : public Behaviour {};

class SceneObjectTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Probe::Journal().clear();
    }
    std::vector<std::string>& J() { return Probe::Journal(); }
};
} // namespace

TEST_F(SceneObjectTest, LifecycleRunsInOrderAcrossFrames) {
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<Probe>();
    // No frame has run yet, so both calls came from AddComponent. No label was set either, so the
    // entries carry the object's name.
    EXPECT_EQ(J(), (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    Runtime::RunFrame();
    Runtime::RunFrame();
    // The first frame gives Start and Update, the second only another Update.
    EXPECT_EQ(J(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:Update"}));
    J().clear();
    Object::Destroy(o);
    EXPECT_TRUE(J().empty()) << "destruction waits for the end of the frame";
    Runtime::RunFrame();
    EXPECT_EQ(J(), (std::vector<std::string>{"A:OnDisable", "A:OnDestroy"})) << "no Update once destroyed";
}

TEST_F(SceneObjectTest, InactiveObjectWaitsForActivationBeforeAwake) {
    SceneObject* parent = SceneObject::Create("P");
    // The parent is switched off before the child exists, so the probe is added to an object that
    // is inactive in the hierarchy, and even its Awake is put off.
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("C", parent->GetTransform());
    auto* probe = child->AddComponent<Probe>();
    Runtime::RunFrame();
    EXPECT_TRUE(J().empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(probe->IsActiveAndEnabled());
    parent->SetActive(true);
    Runtime::RunFrame();
    EXPECT_EQ(J(), (std::vector<std::string>{"C:Awake", "C:OnEnable", "C:Start", "C:Update"}));
    J().clear();
    // Each switch leaves its own entry, even with no frame between them. Awake and Start do not
    // come a second time, and the disabled probe gets no Update from the frame.
    parent->SetActive(false);
    parent->SetActive(true);
    probe->SetEnabled(false);
    Runtime::RunFrame();
    EXPECT_EQ(J(), (std::vector<std::string>{"C:OnDisable", "C:OnEnable", "C:OnDisable"}));
}

TEST_F(SceneObjectTest, RefsReportDestructionAfterTheFrame) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent->GetTransform());
    Ref<SceneObject> childRef(child);
    Ref<Probe> probeRef(child->AddComponent<Probe>());
    Ref<Transform> transformRef(child->GetTransform());
    // Only the parent is named, but the child, its Probe and its Transform go with it, so all
    // three refs turn null after the frame.
    Object::Destroy(parent);
    EXPECT_TRUE(childRef) << "still usable until the end of the frame";
    Runtime::RunFrame();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(probeRef == nullptr);
    EXPECT_EQ(transformRef.Get(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(SceneObjectTest, DestroyingAComponentKeepsItsObject) {
    SceneObject* o = SceneObject::Create("A");
    auto* p = o->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Object::Destroy(p);
    Runtime::RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_NE(o->GetTransform(), nullptr);
}

TEST_F(SceneObjectTest, DelayedDestroyFollowsGameTime) {
    SceneObject* o = SceneObject::Create("A");
    Ref<SceneObject> ref(o);
    Object::Destroy(o, 0.5f);
    // 0.4 seconds is short of the 0.5 asked for, and 0.4 + 0.2 = 0.6 is past it. The 0.1 on either
    // side leaves room for time moving in whole frames.
    Runtime::RunSeconds(0.4f);
    EXPECT_TRUE(ref);
    Runtime::RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneObjectTest, HierarchyQueriesAndWorldPose) {
    SceneObject* root = SceneObject::Create("Root");
    root->GetTransform()->SetLocalPosition({1, 2, 0});
    root->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    SceneObject* body = SceneObject::Create("Body", root->GetTransform());
    SceneObject* face = SceneObject::Create("Face", body->GetTransform());
    face->GetTransform()->SetLocalPosition({1, 0, 0});
    face->AddComponent<Probe>()->label = "face";
    SceneObject* hidden = SceneObject::Create("Hidden", body->GetTransform());
    hidden->AddComponent<Probe>()->label = "hidden";
    hidden->SetActive(false);

    EXPECT_EQ(root->FindChild("Body/Face"), face);
    EXPECT_EQ(root->GetTransform()->Find("Body/Missing"), nullptr);
    // Body adds nothing of its own. Root's quarter turn about z takes face's local (1, 0, 0) to
    // (0, 1, 0), and root's position (1, 2, 0) makes that (1, 3, 0).
    Vector3 p = face->GetTransform()->Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    // Inactive objects are left out unless true is passed, so Hidden's probe makes the difference
    // between 1 and 2.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    // The search begins at the object itself, so face's own Transform is found before body's.
    EXPECT_EQ(face->GetComponentInParent<Transform>(), face->GetTransform());

    // Reparenting keeps the world position unless asked not to.
    face->GetTransform()->SetParent(nullptr);
    EXPECT_NEAR(face->GetTransform()->Position().y, 3.0f, 1e-5f);
    // With false the local position is kept and the world position may change. Without a parent
    // the two were equal, (1, 3, 0), so the local x is still 1.
    face->GetTransform()->SetParent(root->GetTransform(), false);
    EXPECT_NEAR(face->GetTransform()->LocalPosition().x, 1.0f, 1e-5f);
    // Body already is child 0, so the returning face is appended as child 1.
    EXPECT_EQ(root->GetTransform()->GetChild(1), face->GetTransform());
    // A parent cannot move below its own child.
    root->GetTransform()->SetParent(face->GetTransform());
    EXPECT_EQ(root->GetTransform()->Parent(), nullptr);
}

TEST_F(SceneObjectTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void Update() override {
            // Without the flag, every frame would add one more Probe and more entries.
            if (spawned) return;
            spawned = true;
            GetSceneObject()->AddComponent<Probe>()->label = "late";
        }
    };
    // Spawner writes nothing to the journal, so all entries are the new Probe's. It is added
    // during the first frame's Update, where only Awake and OnEnable run. Its two Updates belong
    // to the second and third frames.
    SceneObject::Create("S")->AddComponent<Spawner>();
    Runtime::RunFrame();
    Runtime::RunFrame();
    Runtime::RunFrame();
    // The label is set after AddComponent returns, so Awake and OnEnable still see the object's name.
    EXPECT_EQ(
        J(), (std::vector<std::string>{"S:Awake", "S:OnEnable", "late:Start", "late:Update", "late:Update"}));
}

TEST_F(SceneObjectTest, DestroyingAParentStopsItsDescendantsAtOnceUnlessMovedOut) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent->GetTransform());
    SceneObject* grandchild = SceneObject::Create("G", child->GetTransform());
    SceneObject* rescued = SceneObject::Create("R", child->GetTransform());
    auto* deep = grandchild->AddComponent<Probe>();
    auto* moved = rescued->AddComponent<Probe>();
    Runtime::RunFrame();
    ASSERT_TRUE(deep->IsActiveAndEnabled());
    // The mark shows at once and through the whole subtree: deep sits two levels below the parent
    // and already reports it before any frame has run.
    Object::Destroy(parent);
    EXPECT_TRUE(deep->IsBeingDestroyed());
    EXPECT_FALSE(deep->IsActiveAndEnabled()) << "no callbacks for the rest of the frame";
    // Taken out before the end of the frame, it survives; one made under the dying parent does not.
    rescued->GetTransform()->SetParent(nullptr, true);
    // The state follows the present ancestors and is not fixed by the call to Destroy: leaving the
    // dying parent clears it, and being created under it, as below, sets it.
    EXPECT_FALSE(moved->IsBeingDestroyed());
    EXPECT_TRUE(moved->IsActiveAndEnabled());
    SceneObject* late = SceneObject::Create("L", child->GetTransform());
    EXPECT_TRUE(late->AddComponent<Probe>()->IsBeingDestroyed());
    Runtime::RunFrame();
    EXPECT_TRUE(moved->IsActiveAndEnabled());
}

TEST_F(SceneObjectTest, EmptyPerFrameHooksAreLeftOutButOverriddenOnesRunEveryFrame) {
    SceneObject* o = SceneObject::Create("A");
    auto* inherits = o->AddComponent<Inherits>();
    auto* quiet = o->AddComponent<Quiet>();
    for (int i = 0; i < 4; ++i)
        Runtime::RunFrame();
    EXPECT_EQ(inherits->updates, 4);
    // A bit mask of the hooks with nothing to run. Update comes from Ticking and so is not in it,
    // although Inherits itself declares nothing.
    EXPECT_EQ(inherits->EmptyHooks(), Behaviour::kFixedUpdate | Behaviour::kLateUpdate);
    EXPECT_EQ(quiet->EmptyHooks(), Behaviour::kUpdate | Behaviour::kFixedUpdate | Behaviour::kLateUpdate);
    // Disabled and enabled again, or with the empty ones freed meanwhile, it still runs.
    inherits->SetEnabled(false);
    // Quiet is freed in a frame in which inherits is disabled too, so the list of components to
    // update changes twice before inherits comes back.
    Object::Destroy(quiet);
    Runtime::RunFrame();
    inherits->SetEnabled(true);
    Runtime::RunFrame();
    // Four frames at first, none while disabled and one after enabling again make five.
    EXPECT_EQ(inherits->updates, 5);
}
