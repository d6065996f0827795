/*
 * Narrows the proxy interface to arcs being drawn and offers two ways to make one, which differ in
 * the meaning and order of the three points. It adds no virtual method of its own: the two
 * identity methods are overridden so that a caller with a base pointer can recognise an arc proxy,
 * while the points are set and read through the inherited methods.
 */
#pragma once

#include "ITemporaryDimensionProxyDriveObject.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

namespace quil
{

class QUIL_TDI_EXPORT ITemporaryDimensionArcProxyDriveObject : public ITemporaryDimensionProxyDriveObject
{
public:
    static const char* ClassType();
    // Start point, end point, then a point on the arc.
    static zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject>
    CreateArcBy3PtS(const zorv::UniIdentity& category);
    // Centre, start point, then a point that fixes the direction of the end.
    static zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject>
    CreateArcByCenterAndEnd(const zorv::UniIdentity& category);

    ITemporaryDimensionArcProxyDriveObject() = default;
    ITemporaryDimensionArcProxyDriveObject(const ITemporaryDimensionArcProxyDriveObject&) = default;
    ITemporaryDimensionArcProxyDriveObject(ITemporaryDimensionArcProxyDriveObject&&) = default;
    // The interfaces hold no data, so there is nothing to assign here; a derived class has to copy
    // its own members.
    ITemporaryDimensionArcProxyDriveObject& operator=(const ITemporaryDimensionArcProxyDriveObject&)
    {
        return *this;
    }
    ITemporaryDimensionArcProxyDriveObject& operator=(ITemporaryDimensionArcProxyDriveObject&&)
    {
        return *this;
    }

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;

protected:
    ~ITemporaryDimensionArcProxyDriveObject() = default;
};

} // namespace quil
