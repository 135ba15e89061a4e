/*
 * Exercises the two check macros through small functions that use them. A refused call logs one
 * line and returns early, with a given value or with none, so nothing after the check runs; a
 * failed assertion ends the process.
 */
#include "Engine/Core/Assert.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
int Halve(int value) {
    // The third argument is what the caller receives on refusal: 7 gives -1, 8 passes and gives 4.
    INKGUARD_REFUSE(value % 2 == 0, "only even values halve", -1);
    return value / 2;
}

int g_touched = 0;
void Touch(bool allowed) {
    INKGUARD_REFUSE(allowed, "not allowed now");
    ++g_touched;
}

void Broken(int* p) {
    INKGUARD_ASSERT(p != nullptr, "needs a target");
}
} // namespace

TEST(AssertTest, RefuseLogsWhereAndWhyAndReturnsTheGivenValue) {
    Tests::LogCapture log;
    EXPECT_EQ(Halve(8), 4);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Halve(7), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("AssertTest.cpp:"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("only even values halve"), std::string::npos) << log.Lines()[0];
}

TEST(AssertTest, RefuseInAVoidFunctionLeavesEverythingAsItWas) {
    Tests::LogCapture log;
    g_touched = 0;
    Touch(false);
    EXPECT_EQ(g_touched, 0);
    Touch(true);
    EXPECT_EQ(g_touched, 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AssertTest, AssertAbortsWithFileLineAndMessageInEveryBuild) {
    int value = 0;
    Broken(&value);
    // The death test runs the call in a child process, so the abort does not end the test run.
    EXPECT_DEATH(Broken(nullptr),
                 "AssertTest\\.cpp:[0-9]+: assertion failed \\(p != nullptr\\): needs a target");
}
