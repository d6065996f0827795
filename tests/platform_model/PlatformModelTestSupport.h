/*
 * Gives the tests a fixture that resets the world before each test, and a point comparison that
 * prints both points when they differ.
 */
#pragma once
// Shared helpers of the platform model tests.

#include "platform/testing/Scene.h"
#include "zorv/Math.h"

#include <gtest/gtest.h>

namespace platform_model_test
{

class WorldTest : public ::testing::Test
{
protected:
    // A derived fixture that overrides SetUp must call this one, or the reset is skipped.
    void SetUp() override { platform::testing::ResetWorld(); }
};

// The tolerance bounds the distance between the points, not each coordinate, and a distance equal
// to it still passes.
inline ::testing::AssertionResult Near(const zorv::Vector3d& actual, const zorv::Vector3d& expected,
                                       double eps = 1e-6)
{
    if (zorv::Vector3dUtils::Distance(actual, expected) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") is not (" << expected.X << ", "
           << expected.Y << ", " << expected.Z << ")";
}

} // namespace platform_model_test
