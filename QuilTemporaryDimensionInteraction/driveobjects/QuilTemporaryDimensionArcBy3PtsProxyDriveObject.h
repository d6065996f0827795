#pragma once

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectInterface.h"

#include <vector>

namespace quil
{

// The proxy of an arc given by its start point, its end point and a point on it, placed in that order
// (element type 2): m_points holds S, E, M.
class TemporaryDimensionArcBy3PtsProxyDriveObject final
    : public TemporaryDimensionProxyDriveObjectBase,
      public TemporaryDimensionProxyDriveObjectInterface<TemporaryDimensionArcBy3PtsProxyDriveObject,
                                                         ITemporaryDimensionArcProxyDriveObject>
{
public:
    static const char* ClassType();

    explicit TemporaryDimensionArcBy3PtsProxyDriveObject(const zorv::UniIdentity& category);
    ~TemporaryDimensionArcBy3PtsProxyDriveObject() override;

    // Primary table.
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    zorv::Vector3d GetObjectDir(const zorv::IModelView* modelView) override;
    bool GetStartPoint(zorv::Vector3d& point) override;
    bool GetEndPoint(zorv::Vector3d& point) override;
    bool GetOnArcPoint(zorv::Vector3d& point) override;
    bool GetCenterPoint(zorv::Vector3d& point) override;
    std::vector<ITemporaryDimension*> GetDisplayDimensions() override;
    bool Update(zorv::IModelView* modelView, const zorv::ElementId& dimensionId, double value) override;
    // True while the first point is placed.
    bool NeedCreateBySnap() override;

    // ITemporaryDimensionProxyDriveObject (written once for all proxies)
    using TemporaryDimensionProxyDriveObjectInterface::GetTemporaryDimensions;
};

} // namespace quil
