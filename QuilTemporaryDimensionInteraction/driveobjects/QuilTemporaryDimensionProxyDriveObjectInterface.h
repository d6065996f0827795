#pragma once

#include "ITemporaryDimensionProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"

#include "zorv/Identity.h"
#include "zorv/Math.h"

#include <vector>

namespace quil
{

// The operations of ITemporaryDimensionProxyDriveObject, alike for every proxy: each reaches the primary
// side of the same object. TProxy derives from TemporaryDimensionProxyDriveObjectBase first and from this
// class second; TInterface is ITemporaryDimensionProxyDriveObject or an interface derived from it.
template <class TProxy, class TInterface>
class TemporaryDimensionProxyDriveObjectInterface : public TInterface
{
public:
    void SetReferencePoint(int index, const zorv::Vector3d& point) override
    {
        Proxy().SetPoint(index, point);
    }
    int GetReferencePointCount() override { return Proxy().GetPointCount(); }
    zorv::Vector3d GetReferencePoint(int index) override { return Proxy().GetPoint(index); }
    bool HasReferenceStrategy() override
    {
        const TemporaryDimensionProxyDriveObjectBase& proxy = Proxy();
        return proxy.m_opStrategyGroup && proxy.m_opStrategyGroup->HasStrategy();
    }
    void SetInputEnabled(bool enabled) override { Proxy().m_bInputEnabled = enabled; }
    std::vector<ITemporaryDimension*> GetTemporaryDimensions() override
    {
        return Proxy().TemporaryDimensionDriveObjectBase::GetTemporaryDimensions();
    }
    bool GetCategory(zorv::UniIdentity& category) override
    {
        category = Proxy().GetCategoryUid();
        return true;
    }

protected:
    TemporaryDimensionProxyDriveObjectInterface() = default;
    ~TemporaryDimensionProxyDriveObjectInterface() = default;

private:
    TProxy& Proxy() { return static_cast<TProxy&>(*this); }
};

} // namespace quil
