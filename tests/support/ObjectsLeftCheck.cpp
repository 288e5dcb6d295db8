// tests/support/ObjectsLeftCheck.cpp: every test ends with no object or function left
// alive. Each fixture gives back what it made and calls JS_Destroy, which collects
// whatever only cycles still hold and then frees whatever is still held: an object it
// had to free that way is a lost count somewhere, and fails the test that left it.
#include <gtest/gtest.h>

#include "core/Cycles.h"

namespace {

class ObjectsLeftCheck final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override {
        EXPECT_EQ(collectableValueCount(), 0) << "objects or functions outlived the test";
        EXPECT_EQ(takeValuesLeftAtDestroy(), 0) << "JS_Destroy freed objects or functions still counted";
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ObjectsLeftCheck);
    return true;
}();

}  // namespace
