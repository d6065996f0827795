/*
 * Extends the proxy interface for elements placed by a single point. One point says nothing about
 * size, facing or host, so the drawing tool supplies these through the setters here, in addition
 * to the inherited reference point. This is why it adds virtual methods where the linear and arc
 * proxies add none.
 */
#pragma once

#include "ITemporaryDimensionProxyDriveObject.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/OwnerPtr.h"

namespace zorv
{
class IElement;
}

namespace quil
{

class QUIL_TDI_EXPORT ITemporaryDimensionPointProxyDriveObject : public ITemporaryDimensionProxyDriveObject
{
public:
    static const char* ClassType();
    static zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject> Create(const zorv::UniIdentity& category);
    // Starts from an existing element instead of a bare category; the element is taken as const.
    static zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject> Create(const zorv::IElement* element);

    ITemporaryDimensionPointProxyDriveObject() = default;
    ITemporaryDimensionPointProxyDriveObject(const ITemporaryDimensionPointProxyDriveObject&) = default;
    ITemporaryDimensionPointProxyDriveObject(ITemporaryDimensionPointProxyDriveObject&&) = default;
    ITemporaryDimensionPointProxyDriveObject& operator=(const ITemporaryDimensionPointProxyDriveObject&)
    {
        return *this;
    }
    ITemporaryDimensionPointProxyDriveObject& operator=(ITemporaryDimensionPointProxyDriveObject&&)
    {
        return *this;
    }

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    virtual void SetWidth(double width) = 0;
    virtual void SetObjectDirection(const zorv::Vector3d& direction) = 0;
    // Test the result before using direction.
    virtual bool GetObjectDirection(zorv::Vector3d& direction) = 0;
    virtual void SetYDirection(const zorv::Vector3d& direction) = 0;
    // The flag and the host id are set by separate calls, so a tool that moves the element onto
    // another host or off it has to keep both in step.
    virtual void SetIsOnHost(bool onHost) = 0;
    virtual void SetHostId(const zorv::ElementId& hostId) = 0;
    virtual void SetInsertType(const int& insertType) = 0;
    // Works as a pair with SetTargetPoint: one call carries the switch, the other the position.
    virtual void SetUseTargetPoint(bool useTargetPoint) = 0;
    virtual void SetTargetPoint(const zorv::Vector3d& point) = 0;

protected:
    ~ITemporaryDimensionPointProxyDriveObject() = default;
};

} // namespace quil
