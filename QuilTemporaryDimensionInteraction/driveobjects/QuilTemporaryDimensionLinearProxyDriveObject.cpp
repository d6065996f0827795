/*
 * Stands in for a two-point element while it is drawn and routes a typed dimension value to the
 * calculator for the point being placed. The drive state selects the calculator, which computes
 * the new position and writes it back into this object's point list. The value has to be recorded
 * by the base class first, because the calculators read it from the object.
 */
#include "driveobjects/QuilTemporaryDimensionLinearProxyDriveObject.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

#include "zorv/ObjectModel.h"

namespace quil
{

const char* TemporaryDimensionLinearProxyDriveObject::ClassType()
{
    // The name is looked up once, on the first call, and the same pointer is returned from then
    // on.
    static const char* const s_classType =
        zorv::UniqueString::Find("TemporaryDimensionLinearProxyDriveObject");
    return s_classType;
}

TemporaryDimensionLinearProxyDriveObject::TemporaryDimensionLinearProxyDriveObject(
    const zorv::UniIdentity& category)
    : TemporaryDimensionProxyDriveObjectBase(category, 1)
{
}

TemporaryDimensionLinearProxyDriveObject::~TemporaryDimensionLinearProxyDriveObject() = default;

const char* TemporaryDimensionLinearProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionLinearProxyDriveObject::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    if (zorv::IsSameClassType(classType, TemporaryDimensionLinearProxyDriveObject::ClassType()))
    {
        // With two base classes the address depends on the type asked for, so each class hands out
        // its own pointer and the caller must cast back to exactly the type it named.
        return static_cast<void*>(const_cast<TemporaryDimensionLinearProxyDriveObject*>(this));
    }
    // The proxy base answers for itself and the drive-object base, the interface part for its interfaces.
    if (void* pBase = TemporaryDimensionProxyDriveObjectBase::QueryObject(classType))
    {
        return pBase;
    }
    return ITemporaryDimensionLinearProxyDriveObject::QueryObject(classType);
}

zorv::Vector3d TemporaryDimensionLinearProxyDriveObject::GetObjectDir(const zorv::IModelView* /*modelView*/)
{
    if (m_points.size() != 2)
    {
        QUIL_WARN(L"m_points个数异常");
        return zorv::Vector3d::Zero;
    }
    zorv::Vector3d direction = m_points[1] - m_points[0];
    direction.Normalize();
    return direction;
}

// A typed value moves point 0 in state 1 and point 1 in state 2; in any other state it is only recorded.
bool TemporaryDimensionLinearProxyDriveObject::Update(zorv::IModelView* modelView,
                                                      const zorv::ElementId& dimensionId, double value)
{
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    // This must come before the switch: Calculate takes no value argument and would otherwise work
    // from the previous entry.
    if (!TemporaryDimensionDriveObjectBase::Update(modelView, dimensionId, value))
    {
        QUIL_WARN(L"Update 失败");
        return false;
    }
    switch (m_driveObjectStatus)
    {
    case SelectingFirstPoint:
        return ProxyDriveObjectPointCalculator::Calculate(modelView, this);
    case SelectingSecondPoint:
        return ProxyDriveObjectLinearCalculator::Calculate(modelView, this);
    default:
        QUIL_WARN(L"状态异常");
        return false;
    }
}

bool TemporaryDimensionLinearProxyDriveObject::NeedCreateBySnap()
{
    return m_driveObjectStatus == SelectingFirstPoint;
}

} // namespace quil
