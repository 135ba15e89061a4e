/*
 * Checks how a task's result reaches the code awaiting it, both from a coroutine that itself
 * returns a task and from a routine on a component. A completion source supplies the result by
 * hand, and the waiting side goes on only when the next frame runs.
 */
#include "Engine/Runtime/Task.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {
class TaskTest : public Tests::EngineFixture {};

// Runs at once up to the co_await. The task is taken by value so that the coroutine frame holds
// its own handle while suspended.
Task<int> Doubled(Task<int> input, std::vector<std::string>& log) {
    log.push_back("waiting");
    int v = co_await input;
    log.push_back("resumed with " + std::to_string(v));
    co_return v * 2;
}
} // namespace

TEST_F(TaskTest, AwaitedResultsResumeOnTheFrameLoop) {
    std::vector<std::string> log;
    TaskCompletionSource<int> answer;
    Task<int> doubled = Doubled(answer.GetTask(), log);
    int seen = 0;
    doubled.Then([&](const int& v) { seen = v; });
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
    // Only stores the result; the frame below resumes the coroutine, which returns 21 * 2 = 42 and
    // passes it to the Then callback.
    answer.SetResult(21);
    answer.SetResult(99); // the first result stands
    EXPECT_FALSE(doubled.IsDone())
        << "the awaiting coroutine resumes in the frame loop, not inside SetResult";
    Runtime::RunFrame();
    ASSERT_TRUE(doubled.IsDone());
    EXPECT_EQ(doubled.Result(), 42);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(log.back(), "resumed with 21");
}

TEST_F(TaskTest, ARoutineWaitsForATask) {
    struct Host : Behaviour {};
    TaskCompletionSource<std::string> choice;
    std::string got;
    SceneObject::Create("H")->AddComponent<Host>()->StartRoutine(
        [](Task<std::string> t, std::string& out) -> Routine { out = co_await t; }(choice.GetTask(), got));
    Runtime::RunFrames(3);
    EXPECT_TRUE(got.empty());
    choice.SetResult("accept");
    Runtime::RunFrame();
    EXPECT_EQ(got, "accept");
}
