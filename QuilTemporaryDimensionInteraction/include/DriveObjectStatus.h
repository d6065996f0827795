#pragma once
// The drive state of a drive object, and the element type that chooses its creator.

#include <cstdint>

namespace quil
{

// 0 initially; 1, 2, 3 while the first, second or third point is placed; 4 a selected element;
// 5 and 6 accepted without effect on mouse moves.
using DriveObjectStatus = uint32_t;

enum DriveObjectStatusValue : DriveObjectStatus
{
    SelectingFirstPoint = 1,
    SelectingSecondPoint = 2,
    SelectingThirdPoint = 3,
    Selected = 4
};

// -1 none, 0 point, 1 linear, 2 arc, 3 rectangle, 4 a selected element with more than four reference points.
using TemporaryDimensionElementType = int32_t;

} // namespace quil
