// A headless engine with one empty scene, for tweening real transforms, widgets and labels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"

namespace wp::test {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        engine.scenes.Register("T", [](Scene&) {});
        engine.LoadSceneNow("T");
    }
    Transform& NewTransform(const std::string& name = "o") { return engine.CreateObject(name).transform(); }
    // Game time of exactly `frames` frames of a sixtieth of a second each.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i)
            host.Step(headless::HeadlessHost::kFrame);
    }

    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
    Tweens& tweens = engine.tweens;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace wp::test
