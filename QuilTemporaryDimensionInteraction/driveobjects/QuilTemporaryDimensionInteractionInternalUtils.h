/*
 * Declares static helpers that keep no data of their own and work on the drive object, view and
 * ids handed in. The point adjustment calls GetSnapLength, so a change to the rounding shows in
 * both.
 */
#pragma once

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

#include <vector>

namespace quil
{

// A forward declaration is enough here, since the class is used only through pointers.
class TemporaryDimensionDriveObjectBase;

// Internal services: the increment snap of dimension lengths, and the conversions that grip points need.
class TemporaryDimensionInteractionInternalUtils
{
public:
    // Increment snap.
    static bool IsAjustByTemporaryDimensionIncrementSnap(const zorv::ISnap* snap);
    static std::vector<zorv::ElementId>
    GetAllTemporaryDimensionIds(TemporaryDimensionDriveObjectBase* driveObject);
    // The points count only through their distance; the view supplies the pixel size that selects
    // the step.
    static double GetSnapLength(const zorv::IUiView* view, const zorv::Vector3d& p1,
                                const zorv::Vector3d& p2);
    // An empty id list leaves the point as it was.
    static zorv::Vector3d
    GetPointAjustedByTemporaryDimensionIncrementSnap(zorv::IUiView* view, const zorv::Vector3d& point,
                                                     TemporaryDimensionDriveObjectBase* driveObject,
                                                     const std::vector<zorv::ElementId>& ids);

    // Grip points.
    static zorv::OwnerPtr<ITemporaryDimensionReference>
    ConvertReference(zorv::IDocument* pDoc, const ITemporaryDimensionReference* originalRef,
                     const zorv::IGraphicsNodeReference* pickNodeReference);
    static zorv::OwnerPtr<zorv::ICurve3d>
    GetCurve3dByGNodeReference(zorv::IDocument* pDoc, const zorv::IGraphicsNodeReference* pickNodeReference);
};

} // namespace quil
