#pragma once
// The temporary dimensions that a drive object lists, whatever its kind.

#include "ITemporaryDimensionDriveObject.h"
#include "quil/TemporaryDimension.h"

#include <vector>

namespace testsupport
{

// The dimensions listed by a selected or proxy drive object, null entries dropped (none are read); empty for
// no drive object.
std::vector<quil::ITemporaryDimension*> ListedDimensions(quil::ITemporaryDimensionDriveObject* driveObject);

} // namespace testsupport
