/*
 * Checks that a plain singleton is built on first use, shared afterwards and built anew after a
 * reset.
 */
#include "LoomLib/Singleton.h"

#include <gtest/gtest.h>

namespace {
class Counter : public LoomLib::Singleton<Counter> {
public:
    static inline int constructed = 0;
    int value = 0;

private:
    // The constructor is private, so the base needs friendship to create the instance.
    friend class LoomLib::Singleton<Counter>;
    Counter() { ++constructed; }
};
} // namespace

TEST(SingletonTest, OneInstanceUntilATestResetsIt) {
    Counter::ResetInstanceForTests();
    Counter::constructed = 0;
    Counter::I().value = 5;
    EXPECT_EQ(&Counter::I(), &Counter::I());
    EXPECT_EQ(Counter::I().value, 5);
    EXPECT_EQ(Counter::constructed, 1);

    Counter::ResetInstanceForTests();
    EXPECT_EQ(Counter::I().value, 0) << "a reset starts from a fresh instance";
    EXPECT_EQ(Counter::constructed, 2);
    // Leaves no instance behind for later tests.
    Counter::ResetInstanceForTests();
}
