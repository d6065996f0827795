#pragma once
// Turn a value typed into a proxy's dimension into the position of the point being placed, and re-seat the
// proxy's dimensions on the moved point. Each Calculate reads the proxy's recorded dimension id and value.

#include "quil/TemporaryDimension.h"
#include "zorv/Math.h"
#include "zorv/Model.h"

namespace quil
{

class TemporaryDimensionProxyDriveObjectBase;

// State 1: a typed length moves point 0.
class ProxyDriveObjectPointCalculator
{
public:
    static bool Calculate(zorv::IModelView* pModelView,
                          TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
    // Every proxy reference of every length dimension to point 0, its Z axis kept.
    static bool UpdateDimensions(zorv::IModelView* pModelView,
                                 TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
};

// State 2: a typed angle or length moves point 1.
class ProxyDriveObjectLinearCalculator
{
public:
    static bool Calculate(zorv::IModelView* pModelView,
                          TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
    // The result of the last angle or length dimension updated (true when there was none).
    static bool UpdateDimensions(zorv::IModelView* pModelView,
                                 TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
    static bool UpdateArcDimension(zorv::IModelView* pModelView,
                                   TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject,
                                   ITemporaryArcDimension* pArcDimension);
    static bool UpdateLengthDimension(zorv::IModelView* pModelView,
                                      TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject,
                                      ITemporaryLengthDimension* pLengthDimension);
};

// State 3 of the arc through three points: a typed radius moves the on-arc point (point 2).
class ProxyDriveObjectArcBy3PtsCalculator
{
public:
    static bool Calculate(zorv::IModelView* pModelView,
                          TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
    static bool UpdateDimensions(zorv::IModelView* pModelView,
                                 TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
};

// State 3 of the arc by centre and end point: a typed angle moves the end-direction point (point 2).
class ProxyDriveObjectArcByCenterEndPtCalculator
{
public:
    static bool Calculate(zorv::IModelView* pModelView,
                          TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
    static bool UpdateDimensions(zorv::IModelView* pModelView,
                                 TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject);
};

// Whether going from start through onArc to end turns counterclockwise about normal; false when onArc lies
// on start.
bool IsCounterClockwise(const zorv::Vector3d& start, const zorv::Vector3d& end, const zorv::Vector3d& onArc,
                        const zorv::Vector3d& normal);

} // namespace quil
