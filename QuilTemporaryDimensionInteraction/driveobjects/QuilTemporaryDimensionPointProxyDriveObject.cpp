/*
 * Stands in for an element placed by a single point, and holds the width, direction, insertion
 * type and host that turn a measured edge position into that point. The setters only store what
 * they are given. Update records a typed value through the base class and then lets the point
 * calculator move point 0, which reads the placement fields directly when the element is on a
 * host. Host changes are noticed by comparing the last two ids that were set.
 */
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

#include "zorv/ObjectModel.h"

namespace quil
{

const char* TemporaryDimensionPointProxyDriveObject::ClassType()
{
    // The name is looked up once and the pointer is kept for later calls.
    static const char* const s_classType =
        zorv::UniqueString::Find("TemporaryDimensionPointProxyDriveObject");
    return s_classType;
}

TemporaryDimensionPointProxyDriveObject::TemporaryDimensionPointProxyDriveObject(
    const zorv::UniIdentity& category)
    : TemporaryDimensionProxyDriveObjectBase(category, 0)
{
}

// Starting from an existing element, the base takes the category and strategy group from that
// element instead of from a given category.
TemporaryDimensionPointProxyDriveObject::TemporaryDimensionPointProxyDriveObject(
    const zorv::IElement* element)
    : TemporaryDimensionProxyDriveObjectBase(element, 0)
{
}

TemporaryDimensionPointProxyDriveObject::~TemporaryDimensionPointProxyDriveObject() = default;

const char* TemporaryDimensionPointProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionPointProxyDriveObject::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    if (zorv::IsSameClassType(classType, TemporaryDimensionPointProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<TemporaryDimensionPointProxyDriveObject*>(this));
    }
    // The proxy base answers for itself and the drive-object base, the interface part for its interfaces.
    if (void* pBase = TemporaryDimensionProxyDriveObjectBase::QueryObject(classType))
    {
        return pBase;
    }
    return ITemporaryDimensionPointProxyDriveObject::QueryObject(classType);
}

zorv::Vector3d TemporaryDimensionPointProxyDriveObject::GetObjectDir(const zorv::IModelView* /*modelView*/)
{
    // A single point yields no direction, so the stored one is returned: the X axis until
    // SetObjectDirection replaces it.
    return m_objectDirection;
}

bool TemporaryDimensionPointProxyDriveObject::IsOnHost()
{
    return m_bOnHost;
}

zorv::ElementId TemporaryDimensionPointProxyDriveObject::GetHostId()
{
    return m_hostId;
}

bool TemporaryDimensionPointProxyDriveObject::IsHostChanged()
{
    // Compares the ids of the last two SetHostId calls, so the answer stays the same until
    // SetHostId runs again.
    return m_previousHostId != m_hostId;
}

// A typed value moves point 0 while the first point is placed; in any other state it is only recorded.
bool TemporaryDimensionPointProxyDriveObject::Update(zorv::IModelView* modelView,
                                                     const zorv::ElementId& dimensionId, double value)
{
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    // The calculator reads the value and the dimension id from this object, so the base has to
    // record them before it is called.
    if (!TemporaryDimensionDriveObjectBase::Update(modelView, dimensionId, value))
    {
        QUIL_WARN(L"Update 失败");
        return false;
    }
    if (m_driveObjectStatus == SelectingFirstPoint)
    {
        return ProxyDriveObjectPointCalculator::Calculate(modelView, this);
    }
    QUIL_WARN(L"状态异常");
    return false;
}

bool TemporaryDimensionPointProxyDriveObject::NeedCreateBySnap()
{
    return false;
}

void TemporaryDimensionPointProxyDriveObject::SetWidth(double width)
{
    m_width = width;
}

void TemporaryDimensionPointProxyDriveObject::SetObjectDirection(const zorv::Vector3d& direction)
{
    m_objectDirection = direction;
}

bool TemporaryDimensionPointProxyDriveObject::GetObjectDirection(zorv::Vector3d& direction)
{
    // Success is unconditional, because the field has a default from the start.
    direction = m_objectDirection;
    return true;
}

void TemporaryDimensionPointProxyDriveObject::SetYDirection(const zorv::Vector3d& direction)
{
    m_yDirection = direction;
}

void TemporaryDimensionPointProxyDriveObject::SetIsOnHost(bool onHost)
{
    m_bOnHost = onHost;
}

void TemporaryDimensionPointProxyDriveObject::SetHostId(const zorv::ElementId& hostId)
{
    // The old id must be saved before it is overwritten. Setting 7 on a new object leaves invalid
    // and 7, which counts as changed; setting 7 again leaves 7 and 7, which does not.
    m_previousHostId = m_hostId;
    m_hostId = hostId;
}

void TemporaryDimensionPointProxyDriveObject::SetInsertType(const int& insertType)
{
    m_insertType = insertType;
}

void TemporaryDimensionPointProxyDriveObject::SetUseTargetPoint(bool useTargetPoint)
{
    m_bUseTargetPoint = useTargetPoint;
}

void TemporaryDimensionPointProxyDriveObject::SetTargetPoint(const zorv::Vector3d& point)
{
    m_targetPoint = point;
}

} // namespace quil
