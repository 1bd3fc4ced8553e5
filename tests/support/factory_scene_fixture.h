#pragma once
// The factory scene harness as a gtest fixture; a fixture that needs another frame time passes it
// to the constructor.
#include <gtest/gtest.h>

#include "support/factory_scene_harness.h"

namespace testing_support {

class FactorySceneFixture : public ::testing::Test, public FactorySceneHarness {
protected:
    explicit FactorySceneFixture(float frameTime = FRAME, const std::filesystem::path& resources = ShippedResources())
        : FactorySceneHarness(frameTime, resources) {}
};

}  // namespace testing_support
