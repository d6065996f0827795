#pragma once

#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectInterface.h"

namespace quil
{

// The proxy of a straight element placed by its two end points (element type 1): m_points[0] to m_points[1].
class TemporaryDimensionLinearProxyDriveObject final
    : public TemporaryDimensionProxyDriveObjectBase,
      public TemporaryDimensionProxyDriveObjectInterface<TemporaryDimensionLinearProxyDriveObject,
                                                         ITemporaryDimensionLinearProxyDriveObject>
{
public:
    static const char* ClassType();

    explicit TemporaryDimensionLinearProxyDriveObject(const zorv::UniIdentity& category);
    ~TemporaryDimensionLinearProxyDriveObject() override;

    // Primary table.
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    // The unit direction from the first to the second point; the zero vector unless there are two points.
    zorv::Vector3d GetObjectDir(const zorv::IModelView* modelView) override;
    bool Update(zorv::IModelView* modelView, const zorv::ElementId& dimensionId, double value) override;
    // True while the first point is placed.
    bool NeedCreateBySnap() override;

    // ITemporaryDimensionProxyDriveObject (written once for all proxies)
    using TemporaryDimensionProxyDriveObjectInterface::GetTemporaryDimensions;
};

} // namespace quil
