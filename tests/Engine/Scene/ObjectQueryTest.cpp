/*
 * Checks which components a type search returns and in what order, across scenes, parents,
 * inactive objects and pending destruction. The first test builds a small hierarchy and compares
 * the found names as one string. The second follows a reference that remembers an earlier answer,
 * which is reused while it still qualifies and replaced once it does not.
 */
#include "Engine/Scene/ObjectQuery.h"

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Not derived from any engine type, so finding it shows that a search can go by a plain interface.
struct IMarked {
    virtual ~IMarked() = default;
    virtual std::string Mark() const = 0;
};
class Marked : public Behaviour, public IMarked {
public:
    std::string Mark() const override { return GetSceneObject()->Name(); }
};
class ObjectQueryTest : public Tests::EngineFixture {};

std::string Marks(const std::vector<IMarked*>& found) {
    std::string out;
    for (auto* m : found)
        out += (out.empty() ? "" : " ") + m->Mark();
    return out;
}
} // namespace

TEST_F(ObjectQueryTest, FindsInterfacesSceneBySceneKeptLastSkippingInactiveAndDestroyed) {
    Scene first = SceneManager::CreateScene("First");
    Scene second = SceneManager::CreateScene("Second");
    auto make = [](const char* name, Scene scene, Transform* parent = nullptr) {
        // With a parent given, the scene argument is not used.
        SceneObject* o = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, scene);
        o->AddComponent<Marked>();
        return o;
    };
    SceneObject* kept = make("kept", first);
    // Made first but listed last: kept objects come after those of the ordinary scenes.
    SceneManager::DontDestroyOnLoad(kept);
    SceneObject* a = make("a", first);
    make("a1", first, a->GetTransform());
    SceneObject* off = make("off", first, a->GetTransform());
    make("under-off", first, off->GetTransform());
    // This hides "under-off" too, although that object was not switched off itself.
    off->SetActive(false);
    make("b", second);
    SceneObject* doomed = make("doomed", second);
    Object::Destroy(doomed);
    // A component destroyed alone is gone from look-ups at once, though freed only when the frame ends.
    SceneObject* bare = make("bare", second);
    Object::Destroy(bare->GetComponent<Marked>());
    EXPECT_EQ(bare->GetComponent<IMarked>(), nullptr);
    Object::Destroy(bare->GetTransform());
    EXPECT_FALSE(bare->GetTransform()->IsDestroying()) << "a refused destroy marks nothing";

    EXPECT_EQ(Marks(ObjectQuery::FindObjectsOfType<IMarked>()), "a a1 b kept");
    // Asking for inactive objects brings back "off" and "under-off" in hierarchy order, but not
    // "doomed" or "bare", whose components are already marked as destroyed.
    EXPECT_EQ(Marks(ObjectQuery::FindObjectsOfType<IMarked>(true)), "a a1 off under-off b kept");
    EXPECT_EQ(ObjectQuery::FindObjectOfType<Marked>()->Mark(), "a");
}

TEST_F(ObjectQueryTest, AKeptAnswerHoldsUntilItNoLongerQualifies) {
    Scene scene = SceneManager::CreateScene("Only");
    auto make = [&](const char* name) { return SceneObject::Create(name, scene)->AddComponent<Marked>(); };
    Marked* a = make("a");
    Ref<Marked> kept;
    // The reference starts empty, so this searches and stores its answer there for the calls that
    // follow.
    EXPECT_EQ(ObjectQuery::FindObjectOfType(kept), a);

    // One ahead of it in the search order does not displace it while it qualifies.
    Marked* early = make("early");
    // A plain search would now meet this one before a.
    early->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(ObjectQuery::FindObjectOfType(kept), a);

    // Once it does not, the answer is the plain search's.
    a->GetSceneObject()->SetActive(false);
    EXPECT_EQ(ObjectQuery::FindObjectOfType(kept), early) << "inactive";
    Ref<Marked> keptInactive = a;
    // early comes first in the search order, so only the remembered answer explains getting a.
    EXPECT_EQ(ObjectQuery::FindObjectOfType(keptInactive, true), a) << "inactive ones asked for";

    Marked* b = make("b");
    Object::Destroy(early->GetSceneObject());
    // kept held early, which is being destroyed, and a is inactive, so the new search can only
    // give b.
    EXPECT_EQ(ObjectQuery::FindObjectOfType(kept), b) << "destroyed";
    Ref<Marked> keptB = b;
    Object::Destroy(b->GetSceneObject());
    EXPECT_EQ(ObjectQuery::FindObjectOfType(kept), nullptr) << "destroyed";
    // Destroyed objects are freed at the end of the frame, so from here keptB refers to an object
    // that no longer exists and must be recognised as such.
    Runtime::RunFrame();
    a->GetSceneObject()->SetActive(true);
    EXPECT_EQ(ObjectQuery::FindObjectOfType(keptB), a) << "freed";
}
