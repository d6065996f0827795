/*
 * Narrows the proxy interface to elements drawn as a line and gives the factory that makes one for
 * a category. No virtual method is added; the two identity overrides let a caller with a base
 * pointer tell this proxy from an arc or point proxy, and the reference points go through the
 * inherited methods.
 */
#pragma once

#include "ITemporaryDimensionProxyDriveObject.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

namespace quil
{

class QUIL_TDI_EXPORT ITemporaryDimensionLinearProxyDriveObject : public ITemporaryDimensionProxyDriveObject
{
public:
    static const char* ClassType();
    static zorv::OwnerPtr<ITemporaryDimensionLinearProxyDriveObject>
    Create(const zorv::UniIdentity& category);

    ITemporaryDimensionLinearProxyDriveObject() = default;
    ITemporaryDimensionLinearProxyDriveObject(const ITemporaryDimensionLinearProxyDriveObject&) = default;
    ITemporaryDimensionLinearProxyDriveObject(ITemporaryDimensionLinearProxyDriveObject&&) = default;
    // Does nothing on purpose of state: there are no data members here or in the bases.
    ITemporaryDimensionLinearProxyDriveObject& operator=(const ITemporaryDimensionLinearProxyDriveObject&)
    {
        return *this;
    }
    ITemporaryDimensionLinearProxyDriveObject& operator=(ITemporaryDimensionLinearProxyDriveObject&&)
    {
        return *this;
    }

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;

protected:
    ~ITemporaryDimensionLinearProxyDriveObject() = default;
};

} // namespace quil
