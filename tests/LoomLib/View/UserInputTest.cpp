/*
 * Replays scripted pointer events through a UserInput component and compares the touch and flick
 * events it publishes with an expected list. For each case the test resets the runtime, subscribes
 * to the four streams, feeds one frame's operations to Input and only then runs the frame, so
 * several operations can fall between two updates. Events are kept as short texts in one list,
 * which makes their order across streams part of the check.
 */
#include "LoomLib/View/UserInput.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/PointerOverUi.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Engine;
using LoomLib::Const::FlickData;
using LoomLib::Const::TouchData;
using LoomLib::View::IUserInput;
using LoomLib::View::UserInput;

namespace {
// One step of a case. Enable and Disable switch the component itself and leave pos and id at their
// defaults; the others are pointer events for touch id.
struct Op {
    enum Kind { Down, Move, Up, Enable, Disable } kind;
    Vector2 pos{};
    int id = 0;
};
Op Down(float x, float y, int id = 0) {
    return {Op::Down, {x, y}, id};
}
Op Move(float x, float y, int id = 0) {
    return {Op::Move, {x, y}, id};
}
Op Up(float x, float y, int id = 0) {
    return {Op::Up, {x, y}, id};
}

struct Case {
    const char* name;
    // An empty list still runs a frame, which is how a held touch gets its repeated moved events.
    std::vector<std::vector<Op>> frames; // pointer events before each frame
    std::vector<std::string> events;
    bool overUi = false;
};

// %g drops trailing zeros, so 10.0 reads "10" and 100.5 stays "100.5"; a star marks a touch over
// UI.
std::string Text(const char* kind, const TouchData& d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %g,%g%s", kind, d.Position.x, d.Position.y, d.OnUI ? "*" : "");
    return buffer;
}

class UserInputTest : public Tests::EngineFixture {
protected:
    // The hook is set through a static call and would outlive the test, so it is cleared here,
    // also when an assertion stopped the body early.
    void TearDown() override {
        PointerOverUi::SetHook(nullptr);
        EngineFixture::TearDown();
    }
};
} // namespace

TEST_F(UserInputTest, TouchesBecomeBeganMovedEndAndFlickEvents) {
    ASSERT_TRUE(ComponentRegistry::Has("UserInput"));
    // Flick directions follow the larger axis between press and release: "left" moves by -50, 20,
    // so x wins, while the tie of 30, -30 goes to y and reads Down. In "a press while began" the
    // start stays at 10,10, so the release at 30,30 is a tie of 20, 20 and gives Up.
    const Case cases[] = {
        {"tap without moving", {{Down(10, 10)}, {Up(10, 10)}, {}}, {"began 10,10", "end 10,10"}},
        {"press and release between two frames",
         {{Down(10, 10), Up(10, 10)}, {}, {}},
         {"began 10,10", "end 10,10"}},
        {"a small drag up is a flick",
         {{Down(100, 100)}, {Move(100.5f, 101.5f)}, {Up(100.5f, 101.5f)}},
         {"began 100,100", "moved 100.5,101.5", "end 100.5,101.5", "flick Up"}},
        {"one pixel on each axis is not", {{Down(100, 100)}, {Up(101, 99)}}, {"began 100,100", "end 101,99"}},
        {"a tie goes to the vertical axis",
         {{Down(100, 100)}, {Move(130, 70)}, {Up(130, 70)}},
         {"began 100,100", "moved 130,70", "end 130,70", "flick Down"}},
        {"left", {{Down(100, 100)}, {Up(50, 120)}}, {"began 100,100", "end 50,120", "flick Left"}},
        {"right", {{Down(100, 100)}, {Up(160, 130)}}, {"began 100,100", "end 160,130", "flick Right"}},
        {"held still moves every frame", {{Down(5, 5)}, {}, {}}, {"began 5,5", "moved 5,5", "moved 5,5"}},
        {"a new touch while moved restarts without an end",
         {{Down(10, 10)}, {Move(20, 20)}, {Up(20, 20), Down(50, 50)}, {Up(60, 50)}},
         {"began 10,10", "moved 20,20", "began 50,50", "end 60,50", "flick Right"}},
        {"a press while began counts as a move",
         {{Down(10, 10)}, {Up(10, 10), Down(30, 30)}, {Up(30, 30)}},
         {"began 10,10", "moved 30,30", "end 30,30", "flick Up"}},
        {"moves and a release seen while none publish nothing",
         {{{Op::Disable}, Down(10, 10)}, {}, {{Op::Enable}, Move(40, 10)}, {Up(40, 10)}, {}},
         {}},
        {"a second touch is ignored",
         {{Down(10, 10)}, {Down(90, 90, 1)}, {Move(95, 95, 1)}, {Up(95, 95, 1)}, {Up(10, 10)}},
         {"began 10,10", "moved 10,10", "moved 10,10", "moved 10,10", "end 10,10"}},
        {"a touch left behind by the first is not followed",
         {{Down(10, 10)}, {Down(90, 90, 1)}, {Up(10, 10)}, {Move(95, 95, 1)}, {Up(95, 95, 1)}},
         {"began 10,10", "moved 10,10", "end 10,10"}},
        {"events say when the pointer is over UI",
         {{Down(10, 10)}, {Up(40, 10)}},
         {"began 10,10*", "end 40,10*", "flick Right*"},
         true},
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        // Passing nullptr clears the hook of an earlier case; when set, it reports only pointer 0
        // as over UI.
        PointerOverUi::SetHook(c.overUi ? PointerOverUi::Hook([](int id) { return id == 0; }) : nullptr);
        auto* input = SceneObject::Create("Input")->AddComponent<UserInput>();
        const IUserInput& streams = *input;
        // The handlers capture this list by reference, so the component must not publish once the
        // iteration has ended.
        std::vector<std::string> events;
        streams.OnTouchBegan().Subscribe([&](const TouchData& d) { events.push_back(Text("began", d)); });
        streams.OnTouchMoved().Subscribe([&](const TouchData& d) { events.push_back(Text("moved", d)); });
        streams.OnTouchEnd().Subscribe([&](const TouchData& d) { events.push_back(Text("end", d)); });
        streams.OnFlick().Subscribe([&](const FlickData& f) {
            events.push_back("flick " + std::string(EnumName(f.Status)) + (f.OnUI ? "*" : ""));
        });
        for (const auto& frame : c.frames) {
            for (const Op& op : frame) {
                switch (op.kind) {
                case Op::Down:
                    Input::PointerDown(op.id, op.pos, false);
                    break;
                case Op::Move:
                    Input::PointerMove(op.id, op.pos, false);
                    break;
                case Op::Up:
                    Input::PointerUp(op.id, op.pos, false);
                    break;
                case Op::Enable:
                case Op::Disable:
                    input->SetEnabled(op.kind == Op::Enable);
                    break;
                }
            }
            Runtime::RunFrame();
        }
        // Comparing whole lists also catches surplus events, so an empty expectation means
        // silence.
        EXPECT_EQ(events, c.events) << c.name;
    }
}
