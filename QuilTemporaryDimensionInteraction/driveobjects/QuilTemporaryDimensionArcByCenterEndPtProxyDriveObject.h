#pragma once

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectInterface.h"

#include <vector>

namespace quil
{

// The proxy of an arc given by its centre, its start point and a point that fixes the direction of its end,
// placed in that order (element type 2): m_points holds C, S, P; the end is P pulled onto the circle.
class TemporaryDimensionArcByCenterEndPtProxyDriveObject final
    : public TemporaryDimensionProxyDriveObjectBase,
      public TemporaryDimensionProxyDriveObjectInterface<TemporaryDimensionArcByCenterEndPtProxyDriveObject,
                                                         ITemporaryDimensionArcProxyDriveObject>
{
public:
    static const char* ClassType();

    explicit TemporaryDimensionArcByCenterEndPtProxyDriveObject(const zorv::UniIdentity& category);
    ~TemporaryDimensionArcByCenterEndPtProxyDriveObject() override;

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
