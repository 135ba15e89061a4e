/*
 * Loads materials from JSON and checks the values read, the sharing of one asset per path and the
 * messages for faulty files. Each bad case must give null and log exactly one line that names the
 * file and, where a value is at fault, its place in the JSON.
 */
#include "Engine/Rendering/Material.h"
#include "Engine/Content/Resources.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class MaterialTest : public Tests::EngineFixture {};
} // namespace

TEST_F(MaterialTest, LoadsColourAndPropertiesOnceAndShares) {
    WriteContent("Materials/Line.json", R"({"color": "#FF49D2", "shader": "Line",
        "floats": {"_OutlineWidth": 3, "_Threshold": 0.5}, "colors": {"_OutlineColor": [0.5, 0, 0.5]}})");
    auto line = Resources::Load<Material>("Materials/Line");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Color(), *Color::ParseHtml("#FF49D2"));
    EXPECT_EQ(line->Shader(), "Line");
    EXPECT_FLOAT_EQ(line->GetFloat("_OutlineWidth"), 3.0f);
    // The second argument is what a missing property returns.
    EXPECT_FLOAT_EQ(line->GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_TRUE(line->HasProperty("_Threshold"));
    // Three components are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(line->GetColor("_OutlineColor"), Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(Resources::Load<Material>("Materials/Line"), line) << "one shared asset per path";
    // Both loads give the same object, so a change made through one handle is seen by everyone who
    // loads that path.
    line->SetFloat("_Threshold", 1.0f);
    EXPECT_FLOAT_EQ(Resources::Load<Material>("Materials/Line")->GetFloat("_Threshold"), 1.0f);
}

TEST_F(MaterialTest, BadMaterialsLogTheFileAndGiveNothing) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38. As a property it
    // gets a message about the range, while inside a colour the whole colour is refused.
    const Case cases[] = {
        {R"({"color": )", "Materials/Bad: a material must be a JSON object"},
        {R"({"color": "pink"})", "Materials/Bad: /color: expected a colour"},
        {R"({"floats": {"_Width": "wide"}})", "Materials/Bad: /floats/_Width: expected a number"},
        {R"({"colors": {"_Edge": 3}})", "Materials/Bad: /colors/_Edge: expected a colour"},
        {R"({"floats": {"_Width": 1e39}})",
         "Materials/Bad: /floats/_Width: expected a finite number within float range"},
        {R"({"color": [1, 1e39, 1]})", "Materials/Bad: /color: expected a colour"},
        {R"({"shader": 3})", "Materials/Bad: /shader: expected a text"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same path, and a failed load is remembered, as the second Load
        // below relies on. Without clearing, later cases would get the first one's result and log
        // nothing.
        Resources::ClearCache();
        WriteContent("Materials/Bad.json", c.json);
        Tests::LogCapture errors;
        EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr) << c.json;
        EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr) << "asked for again";
        ASSERT_EQ(errors.Lines().size(), 1u) << c.json << ": said once";
        EXPECT_NE(errors.Lines()[0].find(c.expected), std::string::npos) << errors.Lines()[0];
    }
    Tests::LogCapture errors;
    EXPECT_EQ(Resources::Load<Material>("Materials/Nowhere"), nullptr);
    // Only the last line has to name the path, so other messages may come before it.
    ASSERT_FALSE(errors.Lines().empty());
    EXPECT_NE(errors.Lines().back().find("Materials/Nowhere"), std::string::npos);
}
