/*
 * Loads and unloads scenes through SceneManager and checks which scenes, objects and component
 * callbacks each frame leaves behind. Before each test the fixture writes two small scene files
 * and empties the Probe journal, which all probes share, so a test reads only its own entries. A
 * load or unload is only requested at first and takes effect in Runtime::RunFrame, so the tests
 * make a request, run a frame and then look.
 */
#include "Engine/Scene/SceneManager.h"
#include "Engine/Probe.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;
using Tests::Probe;

namespace {
class SceneManagerTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Probe::Journal().clear();
        WriteContent(
            "Scenes/Main.json",
            R"({"objects": [{"name": "Controller", "components": [{"type": "Probe", "label": "main"}]}]})");
        WriteContent(
            "Scenes/Stage.json",
            R"({"objects": [{"name": "Stage", "components": [{"type": "Probe", "label": "stage"}]}]})");
    }
    // Journal entries have the form "label:Hook". The prefix is cut and Update entries are left
    // out, so "stage:Awake" gives "Awake" and the result does not depend on how many frames ran.
    std::vector<std::string> Hooks(const std::string& label) {
        std::vector<std::string> out;
        for (auto& e : Probe::Journal())
            if (e.rfind(label + ":", 0) == 0 && e.find("Update") == std::string::npos)
                out.push_back(e.substr(label.size() + 1));
        return out;
    }
};
} // namespace

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadWithEvents) {
    std::vector<std::string> events;
    SceneManager::SceneLoaded() += [&](Scene s, LoadSceneMode m) {
        events.push_back("loaded " + s.Name() + (m == LoadSceneMode::Additive ? " additive" : " single"));
    };
    // The comparison is a bool, which std::to_string writes as "1", so the test asks for some
    // positive handle and not for a particular number.
    SceneManager::SceneUnloaded() +=
        [&](Scene s) { events.push_back("unloaded " + std::to_string(s.Handle() > 0)); };

    SceneManager::LoadScene("Main");
    EXPECT_EQ(SceneManager::SceneCount(), 0) << "loads complete at the start of the next frame";
    Runtime::RunFrame();
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    auto op = SceneManager::LoadSceneAsync("Stage", LoadSceneMode::Additive);
    bool completed = false;
    // Runs inside the next RunFrame, and completed turns true only if the operation already counts
    // as done, without an error, at that moment.
    op->OnCompleted([&](AsyncOperation& o) { completed = o.IsDone() && o.Error().empty(); });
    Runtime::RunFrame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main") << "an additive load keeps the active scene";
    Scene stage = op->GetScene();
    EXPECT_EQ(stage.Name(), "Stage");
    EXPECT_EQ(stage.GetRootObjects().at(0)->Name(), "Stage");

    auto unload = SceneManager::UnloadSceneAsync(stage);
    EXPECT_FALSE(unload->IsDone());
    Runtime::RunFrame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(stage.IsLoaded());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(Hooks("stage"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded Main single", "loaded Stage additive", "unloaded 1"}));
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsMarkedObjects) {
    SceneManager::LoadScene("Main");
    Runtime::RunFrame();
    SceneObject* kept = SceneObject::Create("Kept");
    kept->AddComponent<Probe>()->label = "kept";
    SceneManager::DontDestroyOnLoad(kept);
    // A Ref can still be tested after its object is gone, which the raw pointer cannot.
    Ref<SceneObject> keptRef(kept);
    SceneManager::LoadScene("Stage");
    Runtime::RunFrame();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Stage");
    EXPECT_TRUE(keptRef);
    // The last entry tells the fate of each probe: main's went with its scene, while kept's
    // started and was never disabled.
    EXPECT_EQ(Hooks("main").back(), "OnDestroy");
    EXPECT_EQ(Hooks("kept").back(), "Start");
}

TEST_F(SceneManagerTest, MissingOrBrokenScenesFailClearly) {
    Tests::LogCapture errors;
    WriteContent("Scenes/Broken.json",
                 R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})");
    auto missing = SceneManager::LoadSceneAsync("Nowhere");
    // One frame handles both requests, and the two failures leave the two captured lines. The
    // broken file is valid JSON and fails only at its component type, so its error names the path
    // inside the document.
    auto broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    Runtime::RunFrame();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_NE(missing->Error().find("Nowhere"), std::string::npos);
    EXPECT_NE(
        broken->Error().find("Scenes/Broken.json: /objects/0/components/0/type: unknown component type"),
        std::string::npos)
        << broken->Error();
    EXPECT_EQ(SceneManager::SceneCount(), 0);
    EXPECT_EQ(errors.Lines().size(), 2u);
}
