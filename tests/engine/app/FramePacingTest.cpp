/*
 * Checks that a frame request is used up by the first query, that an awake period lasts until its
 * end time, and that a refused frame rate leaves the previous one in force.
 */
#include <gtest/gtest.h>

#include "engine/app/FramePacing.h"
#include "engine/core/Engine.h"

using namespace engine::app;
using namespace engine::core;

TEST(FramePacing, ARequestIsGoodForOneFrameAndKeepAwakeForItsTime) {
    Engine engine;
    FramePacing& pacing = engine.System<FramePacing>();
    EXPECT_FALSE(pacing.ConsumeWantsFrame(10.0)) << "a still screen asks for nothing";

    pacing.RequestFrame();
    EXPECT_TRUE(pacing.ConsumeWantsFrame(10.0));
    EXPECT_FALSE(pacing.ConsumeWantsFrame(10.0));

    pacing.KeepAwake(10.0, 1.0);
    pacing.KeepAwake(10.0, 0.5);  // a shorter one does not cut the longer short
    // The period ends at 10.0 + 1.0 = 11.0, and the end itself no longer counts: 10.9 wants a
    // frame, 11.0 does not.
    EXPECT_TRUE(pacing.ConsumeWantsFrame(10.9));
    EXPECT_FALSE(pacing.ConsumeWantsFrame(11.0));
}

TEST(FramePacing, TargetFrameRateIsSettableWithinReason) {
    Engine engine;
    FramePacing& pacing = engine.System<FramePacing>();
    EXPECT_EQ(pacing.TargetFrameRate(), 60);
    pacing.SetTargetFrameRate(120);
    EXPECT_FLOAT_EQ(pacing.TargetFrameTime(), 1.f / 120);
    EXPECT_THROW(pacing.SetTargetFrameRate(0), std::invalid_argument);
    EXPECT_EQ(pacing.TargetFrameRate(), 120);
}
