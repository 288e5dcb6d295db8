// tests/support/EngineFixture.h: starts the engine for one test and stops it after.
#pragma once
#include <gtest/gtest.h>

#include "zemjs.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }
    void TearDown() override { JS_Destroy(); }
};
