// Content a careless designer or an attacker could write: each is refused with an error naming the
// file and the JSON path, and nothing of it is built or stepped.
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;

namespace {

class HostileContentTest : public Tests::EngineFixture {};

// A static ground and a dynamic body above it with the given components: the world step that
// follows a successful build is what used to abort inside Box2D.
std::string Falling(const std::string& body, const std::string& transform = R"({"position": [0, 2]})") {
    // Ground is child 0 and Body child 1, and Body's Rigidbody2D is component 0. The first
    // component in the body argument is therefore /children/1/components/1, the path the expected
    // errors name. The argument may hold several components separated by commas.
    return R"({"name": "Stage", "children": [
        {"name": "Ground", "components": [{"type": "Rigidbody2D", "bodyType": "Static"},
                                          {"type": "BoxCollider2D", "size": [20, 1]}]},
        {"name": "Body", "transform": )" +
           transform + R"(, "components": [
            {"type": "Rigidbody2D", "collisionDetectionMode": "Continuous"}, )" +
           body + "]}]}";
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    // Reserved up front because some cases repeat a fragment 100000 times.
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string NestedChildren(int depth) {
    // The innermost {} is an object too, so depth 2 yields three nested levels.
    return Repeat(R"({"name": "C", "children": [)", depth) + "{}" + Repeat("]}", depth);
}

// Local templates T0 -> T1 -> ... each holding `fanOut` instances of the next.
std::string TemplateChain(int count, int fanOut) {
    std::string t = R"({"name": "Root", "children": [{"template": "T0"}], "templates": {)";
    for (int i = 0; i < count; ++i) {
        t += (i ? ", " : "") + std::string("\"T") + std::to_string(i) + R"(": {"name": "N", "children": [)";
        // The last template gets no children, which ends the chain. With fanOut 8 the use of each
        // further template multiplies by 8: T1 is built 8 times, T2 64 times, T3 512 times.
        if (i + 1 < count)
            for (int k = 0; k < fanOut; ++k)
                t += (k ? ", " : "") + std::string(R"({"template": "T)") + std::to_string(i + 1) + "\"}";
        t += "]}";
    }
    return t + "}}";
}

} // namespace

TEST_F(HostileContentTest, IsRefusedWithTheFileAndPathOfWhatBox2DOrTheBuilderCannotTake) {
    struct Case {
        std::string json;
        const char* expected;
    };
    // Each expectation is a fragment of an error line, so one input can appear twice to check both
    // its path and its reason. 3e38 still fits a float and fails the range check, whereas 1e39
    // exceeds the largest float, about 3.4e38, and fails as not finite. Depth has two limits: 300
    // nested objects break the builder's 256, while 10000 already break the 1024 levels allowed
    // for the JSON itself. The case alternating children with Leaf instances adds two objects per
    // repeat, so 200 repeats give about 400 levels.
    const Case cases[] = {
        {Falling(R"({"type": "BoxCollider2D", "size": [1e30, 1e30]})"),
         "Hostile.json: /children/1/components/1/size: 1e+30 is out of range (-10000 to 10000)"},
        {Falling(R"({"type": "BoxCollider2D", "size": [1e10, 1]})"),
         "Hostile.json: /children/1/components/1/size: 1e+10 is out of range"},
        {Falling(R"({"type": "BoxCollider2D", "size": [3e38, 3e38]})"),
         "Hostile.json: /children/1/components/1/size: 3e+38 is out of range"},
        {Falling(R"({"type": "BoxCollider2D"})", R"({"scale": [1e15, 1e15, 1]})"),
         "Hostile.json: /children/1/transform/scale: 1e+15 is out of range (-10000 to 10000)"},
        {Falling(R"({"type": "BoxCollider2D"})", R"({"position": [0, -2e4]})"),
         "Hostile.json: /children/1/transform/position: -20000 is out of range"},
        {Falling(R"({"type": "EdgeCollider2D", "points": [[0, 0], [1, 0]], "edgeRadius": 1e30})"),
         "Hostile.json: /children/1/components/1/edgeRadius: 1e+30 is out of range"},
        {Falling(R"({"type": "EdgeCollider2D", "points": [[0, 0], [1, 1e5]]})"),
         "Hostile.json: /children/1/components/1/points/1: 100000 is out of range"},
        {Falling(R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [-3e4, 1]]]})"),
         "Hostile.json: /children/1/components/1/paths/0/2: -30000 is out of range"},
        {Falling(R"({"type": "CircleCollider2D", "radius": 1e5})"),
         "Hostile.json: /children/1/components/1/radius: 100000 is out of range"},
        {Falling(R"({"type": "CapsuleCollider2D", "size": [1, 1e20]})"),
         "Hostile.json: /children/1/components/1/size: 1e+20 is out of range"},
        {Falling(R"({"type": "CircleCollider2D", "offset": [1e30, 0]})"),
         "Hostile.json: /children/1/components/1/offset: 1e+30 is out of range"},
        // Numbers past what the field's type holds are refused before any conversion.
        {Falling(R"({"type": "CircleCollider2D", "radius": 1e39})"),
         "Hostile.json: /children/1/components/1/radius: expected a finite number"},
        {Falling(R"({"type": "BoxCollider2D", "size": [1e39, 1]})"),
         "Hostile.json: /children/1/components/1/size: expected [x, y]"},
        {R"({"components": [{"type": "Probe", "number": 1e39}]})",
         "Hostile.json: /components/0/number: expected a 32-bit integer"},
        {R"({"components": [{"type": "Probe", "number": 18446744073709551615}]})",
         "Hostile.json: /components/0/number: expected a 32-bit integer"},
        {R"({"components": [{"type": "Rigidbody2D", "bodyType": -1e300}]})",
         "Hostile.json: /components/0/bodyType: expected an enumeration name or number"},
        {R"({"components": [{"type": "Rigidbody2D", "mass": 1e300}]})",
         "Hostile.json: /components/0/mass: expected a finite number"},
        // Nesting: the builder recurses once per level, the JSON library too.
        {NestedChildren(300), "Hostile.json: /children/0/children/0/"},
        {NestedChildren(300), "objects nest deeper than 256 levels"},
        {NestedChildren(10000), "Hostile.json: /children/0/children/0/children/0/.../children/0/children/0/"
                                "children/0: nested deeper than 1024 levels"},
        {Repeat(R"({"template": )", 100000) + "1" + Repeat("}", 100000),
         "Hostile.json: /template/template/template/template/template/template/.../template/template/"
         "template/template/template/template: nested deeper than 1024 levels"},
        {Repeat(R"({"name": "C", "children": [{"template": "Leaf", "children": [)", 200) +
             Repeat("]}]}", 200),
         "objects nest deeper than 256 levels"},
        {TemplateChain(100000, 1), "templates nest too deeply"},
        // Local templates including each other many times over: 8^20 objects.
        {TemplateChain(20, 8), "objects in one build (templates including each other?)"},
    };
    // Must exist before the loop, since one case instantiates this template at every other level
    // and should fail for its depth, not for a missing file.
    WriteContent("Leaf.json", R"({"name": "Leaf"})");
    for (const auto& c : cases) {
        // Some inputs are over a megabyte long, so failure messages show only the beginning.
        const std::string shown = c.json.substr(0, 120);
        // Every case rewrites the same file, and a cached template from the previous case would
        // hide the new content.
        Resources::ClearCache();
        WriteContent("Hostile.json", c.json);
        // Created anew for each case, so an error logged for an earlier input cannot satisfy this
        // one.
        Tests::LogCapture errors;
        // Taken before the build, to show afterwards that a refused template left no partly built
        // root in the scene.
        const int roots = SceneManager::GetActiveScene().RootCount();
        SceneObject* o = Instantiate(Resources::LoadTemplate("Hostile"));
        // Stepping the world matters even after a refusal: a body that had slipped into the scene
        // would reach the physics step here.
        Runtime::RunFrames(5);
        EXPECT_EQ(o, nullptr) << shown;
        EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), roots) << shown;
        bool found = false;
        // Accepts a match in any captured line, as the expected error need not be the first one
        // logged.
        for (auto& line : errors.Lines())
            found = found || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" for " << shown << "; got "
                           << (errors.Lines().empty() ? "nothing" : errors.Lines().front().substr(0, 300));
    }
}

TEST_F(HostileContentTest, ContentAtTheBoundsBuildsAndSteps) {
    // The limits are inclusive, and each value is checked on its own: size 10000 with scale 10000
    // makes a box 1e8 wide that is still expected to build and step. Two colliders are passed as
    // one argument, joined by a comma.
    WriteContent("Edge.json", Falling(R"({"type": "BoxCollider2D", "size": [10000, 1]},
                                         {"type": "EdgeCollider2D", "points": [[-10000, 0], [10000, 0]],
                                          "edgeRadius": 0.5})",
                                      R"({"position": [0, 2], "scale": [10000, 1, 1]})"));
    // 250 wrappers plus the innermost object make 251 levels, just under the limit of 256.
    WriteContent("Deep.json", NestedChildren(250));
    WriteContent("Wide.json", TemplateChain(4, 8)); // 585 objects
    Tests::LogCapture errors;
    // All three stay in the scene together, so the frames below step them at once.
    for (const char* name : {"Edge", "Deep", "Wide"})
        EXPECT_TRUE(Instantiate(Resources::LoadTemplate(name))) << name;
    Runtime::RunFrames(5);
    // The message is evaluated only when the expectation fails, which means there is at least one
    // line, so taking the front is valid.
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front().substr(0, 300);
}
