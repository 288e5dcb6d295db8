// tests/support/ObjectsLeftCheck.cpp: every test ends with no object or function left
// alive. Each fixture gives back what it made and calls JS_Destroy, which collects
// whatever only cycles still hold; an object left over is a lost count somewhere, and
// fails the test that left it, in every build (LeakSanitizer sees it only in one).
#include <gtest/gtest.h>

#include "core/Cycles.h"

namespace {

class ObjectsLeftCheck final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override {
        EXPECT_EQ(collectableValueCount(), 0) << "objects or functions outlived the test";
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ObjectsLeftCheck);
    return true;
}();

}  // namespace
