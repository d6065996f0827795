/*
 * Common layer of the point, linear and arc proxies. To the reference points of the root interface
 * it adds what is needed during placement: a switch for input, the dimensions currently shown and
 * the category. The category stands in for the element, which is not there to be asked yet;
 * strategy groups can be looked up by category alone.
 */
#pragma once

#include "ITemporaryDimensionDriveObject.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"

#include <vector>

namespace quil
{

// The drive object of an element that a drawing tool is placing point by point.
class QUIL_TDI_EXPORT ITemporaryDimensionProxyDriveObject : public ITemporaryDimensionDriveObject
{
public:
    static const char* ClassType();

    ITemporaryDimensionProxyDriveObject() = default;
    ITemporaryDimensionProxyDriveObject(const ITemporaryDimensionProxyDriveObject&) = default;
    ITemporaryDimensionProxyDriveObject(ITemporaryDimensionProxyDriveObject&&) = default;
    ITemporaryDimensionProxyDriveObject& operator=(const ITemporaryDimensionProxyDriveObject&)
    {
        return *this;
    }
    ITemporaryDimensionProxyDriveObject& operator=(ITemporaryDimensionProxyDriveObject&&) { return *this; }

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    virtual void SetInputEnabled(bool enabled) = 0;
    // The vector is the caller's own copy, but the raw pointers in it carry no ownership.
    virtual std::vector<ITemporaryDimension*> GetTemporaryDimensions() = 0;
    virtual bool GetCategory(zorv::UniIdentity& category) = 0;

protected:
    ~ITemporaryDimensionProxyDriveObject() = default;
};

} // namespace quil
