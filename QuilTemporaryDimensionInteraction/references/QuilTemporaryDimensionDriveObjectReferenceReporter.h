#pragma once

#include "quil/TemporaryDimension.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace quil
{

class TemporaryDimensionDriveObjectBase;

// A drive object's own references: a selected element's through its category's reporter, a proxy's as
// two frames at its current point.
class TemporaryDimensionDriveObjectReferenceReporter
{
public:
    static bool Report(zorv::IModelView* modelView, TemporaryDimensionDriveObjectBase* driveObject,
                       bool& sameDirectionOnly,
                       std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references);
};

} // namespace quil
