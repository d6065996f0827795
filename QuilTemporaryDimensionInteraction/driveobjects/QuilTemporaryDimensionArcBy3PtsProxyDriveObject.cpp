/*
 * Answers for an arc that is being drawn through a start point, an end point and a point on the
 * arc. The point getters read m_points by index, and each checks that enough points have been
 * placed before it reads. A typed value goes through Update, which records it in the drive-object
 * base and then lets the calculator for the current selection state move the points. The centre is
 * not stored but computed from the three points when asked for.
 */
#include "driveobjects/QuilTemporaryDimensionArcBy3PtsProxyDriveObject.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/ObjectModel.h"

namespace quil
{

const char* TemporaryDimensionArcBy3PtsProxyDriveObject::ClassType()
{
    // The name is looked up once, on the first call, and the pointer is kept for later calls.
    static const char* const s_classType =
        zorv::UniqueString::Find("TemporaryDimensionArcBy3PtsProxyDriveObject");
    return s_classType;
}

TemporaryDimensionArcBy3PtsProxyDriveObject::TemporaryDimensionArcBy3PtsProxyDriveObject(
    const zorv::UniIdentity& category)
    : TemporaryDimensionProxyDriveObjectBase(category, 2)
{
}

TemporaryDimensionArcBy3PtsProxyDriveObject::~TemporaryDimensionArcBy3PtsProxyDriveObject() = default;

const char* TemporaryDimensionArcBy3PtsProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionArcBy3PtsProxyDriveObject::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    // The class's own name is tested first and yields a pointer to the whole object. With several
    // bases the addresses can differ, so a caller must cast the void pointer back to exactly the
    // type it asked for.
    if (zorv::IsSameClassType(classType, TemporaryDimensionArcBy3PtsProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<TemporaryDimensionArcBy3PtsProxyDriveObject*>(this));
    }
    // The proxy base answers for itself and the drive-object base, the interface part for its interfaces.
    if (void* pBase = TemporaryDimensionProxyDriveObjectBase::QueryObject(classType))
    {
        return pBase;
    }
    return ITemporaryDimensionArcProxyDriveObject::QueryObject(classType);
}

// The unit chord direction, from the start to the end point.
zorv::Vector3d
TemporaryDimensionArcBy3PtsProxyDriveObject::GetObjectDir(const zorv::IModelView* /*modelView*/)
{
    // The chord direction is given for exactly two points. Once the third is placed this warns and
    // returns the zero vector, so callers must be ready for a zero direction.
    if (m_points.size() != 2)
    {
        QUIL_WARN(L"m_points个数异常");
        return zorv::Vector3d::Zero;
    }
    zorv::Vector3d direction = m_points[1] - m_points[0];
    direction.Normalize();
    return direction;
}

bool TemporaryDimensionArcBy3PtsProxyDriveObject::GetStartPoint(zorv::Vector3d& point)
{
    if (m_points.empty())
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    point = m_points[0];
    return true;
}

bool TemporaryDimensionArcBy3PtsProxyDriveObject::GetEndPoint(zorv::Vector3d& point)
{
    // Two points are enough here, so the end can already be read while the third is still being
    // placed.
    if (m_points.size() < 2)
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    point = m_points[1];
    return true;
}

bool TemporaryDimensionArcBy3PtsProxyDriveObject::GetOnArcPoint(zorv::Vector3d& point)
{
    if (m_points.size() != 3)
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    point = m_points[2];
    return true;
}

bool TemporaryDimensionArcBy3PtsProxyDriveObject::GetCenterPoint(zorv::Vector3d& point)
{
    if (m_points.size() != 3)
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    // The argument order is start, end, on-arc, which is also the order of m_points. Swapping the
    // last two would describe a different arc.
    zorv::OwnerPtr<zorv::IArc3d> opArc = zorv::IArc3d::Create(m_points[0], m_points[1], m_points[2]);
    if (!opArc)
    {
        QUIL_WARN(L"opArc为空");
        return false;
    }
    point = opArc->GetCenter();
    return true;
}

// The valid dimensions except the arc-by-three-points kind, which takes no typed value here.
std::vector<ITemporaryDimension*> TemporaryDimensionArcBy3PtsProxyDriveObject::GetDisplayDimensions()
{
    std::vector<ITemporaryDimension*> displayed;
    for (ITemporaryDimension* pDimension : m_temporaryDimensions)
    {
        // Null entries are dropped together with the three-point kind, so callers get a list
        // without null pointers.
        if (!pDimension || pDimension->QueryObject(ITemporaryArcBy3PtsDimension::ClassType()))
        {
            continue;
        }
        if (pDimension->IsValid())
        {
            displayed.push_back(pDimension);
        }
    }
    return displayed;
}

// States 1 and 2 place the start and end like the two points of a line; state 3 takes a typed radius. In
// any other state the value is only recorded, and still answered as accepted.
bool TemporaryDimensionArcBy3PtsProxyDriveObject::Update(zorv::IModelView* modelView,
                                                         const zorv::ElementId& dimensionId, double value)
{
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    // The base records the value before a calculator runs. If that fails, no point is moved.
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
    case SelectingThirdPoint:
        return ProxyDriveObjectArcBy3PtsCalculator::Calculate(modelView, this);
    default:
        QUIL_WARN(L"状态异常");
        return true;
    }
}

bool TemporaryDimensionArcBy3PtsProxyDriveObject::NeedCreateBySnap()
{
    return m_driveObjectStatus == SelectingFirstPoint;
}

} // namespace quil
