#pragma once
// What a typed value may do to the model: it must be a number, and what it computes must stay where the host
// can hold geometry.

#include "zorv/Math.h"

#include <cmath>

namespace quil
{

// World units from the origin beyond which no computed point is written, into the model or into a proxy.
constexpr double MODEL_COORDINATE_LIMIT = 1.0e9;

inline bool IsFiniteValue(double value)
{
    return std::isfinite(value);
}

// Finite and no farther than MODEL_COORDINATE_LIMIT from the origin.
inline bool IsWithinModelLimit(const zorv::Vector3d& point)
{
    if (!IsFiniteValue(point.X) || !IsFiniteValue(point.Y) || !IsFiniteValue(point.Z))
    {
        return false;
    }
    // Each coordinate first, so that the squares below cannot overflow.
    if (std::fabs(point.X) > MODEL_COORDINATE_LIMIT || std::fabs(point.Y) > MODEL_COORDINATE_LIMIT ||
        std::fabs(point.Z) > MODEL_COORDINATE_LIMIT)
    {
        return false;
    }
    return std::sqrt(point.X * point.X + point.Y * point.Y + point.Z * point.Z) <= MODEL_COORDINATE_LIMIT;
}

} // namespace quil
