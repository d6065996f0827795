/*
 * Declares the single-point proxy and the placement data that its callers set one by one. The
 * point calculator reads the public fields directly, so their meaning is tied to its formulas.
 */
#pragma once

#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectInterface.h"

namespace quil
{

// The proxy of a point-placed element (element type 0).
class TemporaryDimensionPointProxyDriveObject final
    : public TemporaryDimensionProxyDriveObjectBase,
      public TemporaryDimensionProxyDriveObjectInterface<TemporaryDimensionPointProxyDriveObject,
                                                         ITemporaryDimensionPointProxyDriveObject>
{
public:
    static const char* ClassType();

    explicit TemporaryDimensionPointProxyDriveObject(const zorv::UniIdentity& category);
    explicit TemporaryDimensionPointProxyDriveObject(const zorv::IElement* element);
    ~TemporaryDimensionPointProxyDriveObject() override;

    // Primary table.
    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    zorv::Vector3d GetObjectDir(const zorv::IModelView* modelView) override;
    bool IsOnHost() override;
    zorv::ElementId GetHostId() override;
    bool IsHostChanged() override;
    bool Update(zorv::IModelView* modelView, const zorv::ElementId& dimensionId, double value) override;
    bool NeedCreateBySnap() override;

    // ITemporaryDimensionProxyDriveObject (written once for all proxies)
    using TemporaryDimensionProxyDriveObjectInterface::GetTemporaryDimensions;

    // ITemporaryDimensionPointProxyDriveObject
    void SetWidth(double width) override;
    void SetObjectDirection(const zorv::Vector3d& direction) override;
    bool GetObjectDirection(zorv::Vector3d& direction) override;
    void SetYDirection(const zorv::Vector3d& direction) override;
    void SetIsOnHost(bool onHost) override;
    void SetHostId(const zorv::ElementId& hostId) override;
    void SetInsertType(const int& insertType) override;
    void SetUseTargetPoint(bool useTargetPoint) override;
    void SetTargetPoint(const zorv::Vector3d& point) override;

    // Half of this is the distance between the measured edge and the insertion point on a host.
    double m_width = 0.0;
    // Multiplied by half the width as it stands, so a vector that is not of unit length would
    // scale the offset too.
    zorv::Vector3d m_objectDirection = zorv::Vector3d::UnitX;
    zorv::Vector3d m_yDirection = zorv::Vector3d::UnitY;
    // The point calculator accepts 0, 1 and 2 and refuses any other value. With m_bUseTargetPoint
    // set, 0 adds half the width along the direction, 2 subtracts it and 1 leaves the point alone.
    int32_t m_insertType = 1;
    // When false, the sign of the half-width offset comes from the measuring direction and not
    // from m_insertType.
    bool m_bUseTargetPoint = false;
    zorv::Vector3d m_targetPoint = zorv::Vector3d::Zero;
    bool m_bOnHost = false;
    zorv::ElementId m_hostId = zorv::ElementId::InvalidID;
    // Both ids start out invalid, so a new proxy reports no host change.
    zorv::ElementId m_previousHostId = zorv::ElementId::InvalidID;
};

} // namespace quil
