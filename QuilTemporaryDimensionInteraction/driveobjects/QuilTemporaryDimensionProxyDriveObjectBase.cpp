/*
 * Keeps the points, category, snap and source element that the drawing proxies share. The drive
 * state sets the size of the point list; SetPoint and UpdatePoint then fill it, and may extend it
 * by one at the end but never leave a gap. The constructors fetch the reference strategy group for
 * the category or the element, if a strategy manager exists. The getters for start, end, on-arc
 * and centre points fail here until a derived class overrides them.
 */
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"

#include "zorv/ObjectModel.h"

#include <cstddef>
#include <utility>

namespace quil
{

const char* TemporaryDimensionProxyDriveObjectBase::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("TemporaryDimensionProxyDriveObjectBase");
    return s_classType;
}

TemporaryDimensionProxyDriveObjectBase::TemporaryDimensionProxyDriveObjectBase(
    const zorv::UniIdentity& category, TemporaryDimensionElementType elementType)
    : TemporaryDimensionDriveObjectBase(elementType), m_category(category)
{
    // Without a manager the strategy group is left as the base class set it up, and construction
    // still succeeds.
    if (ITemporaryDimensionReferenceStrategyManager* pManager =
            ITemporaryDimensionReferenceStrategyManager::Get())
    {
        m_opStrategyGroup = pManager->GetStrategyGroup(category);
    }
}

TemporaryDimensionProxyDriveObjectBase::TemporaryDimensionProxyDriveObjectBase(
    const zorv::IElement* element, TemporaryDimensionElementType elementType)
    : TemporaryDimensionDriveObjectBase(elementType), m_pElement(element)
{
    // The weak pointer is resolved once, and the same result serves both the category lookup and
    // the strategy lookup.
    const zorv::IElement* pElement = m_pElement.Get();
    if (pElement)
    {
        // An element without basic information, or no element at all, leaves the category at its
        // default value.
        if (const zorv::IElementBasicInformation* pBasicInfo =
                const_cast<zorv::IElement*>(pElement)->GetBasicInformation())
        {
            m_category = pBasicInfo->GetCategoryUid();
        }
    }
    if (ITemporaryDimensionReferenceStrategyManager* pManager =
            ITemporaryDimensionReferenceStrategyManager::Get())
    {
        m_opStrategyGroup = pManager->GetStrategyGroup(pElement);
    }
}

TemporaryDimensionProxyDriveObjectBase::~TemporaryDimensionProxyDriveObjectBase()
{
    m_pElement.Reset();
    m_category = zorv::UniIdentity();
    m_points.clear();
    m_opSnap.reset();
}

const char* TemporaryDimensionProxyDriveObjectBase::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionProxyDriveObjectBase::QueryObject(const char* classType) const
{
    auto* pThis = const_cast<TemporaryDimensionProxyDriveObjectBase*>(this);
    if (zorv::IsSameClassType(classType, TemporaryDimensionProxyDriveObjectBase::ClassType()))
    {
        return static_cast<void*>(pThis);
    }
    if (zorv::IsSameClassType(classType, TemporaryDimensionDriveObjectBase::ClassType()))
    {
        // The inner cast moves to the base part before the type is lost in void*, so the pointer
        // is right for a caller that casts it back to the base.
        return static_cast<void*>(static_cast<TemporaryDimensionDriveObjectBase*>(pThis));
    }
    return nullptr;
}

int TemporaryDimensionProxyDriveObjectBase::GetPointCount()
{
    return static_cast<int>(m_points.size());
}

zorv::Vector3d TemporaryDimensionProxyDriveObjectBase::GetPoint(int index)
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
    {
        // A bad index yields the origin, which a caller cannot tell from a real point at the
        // origin; the warning is the only sign.
        QUIL_WARN(L"index无效");
        return zorv::Vector3d::Zero;
    }
    return m_points[static_cast<std::size_t>(index)];
}

zorv::UniIdentity TemporaryDimensionProxyDriveObjectBase::GetCategoryUid()
{
    return m_category;
}

bool TemporaryDimensionProxyDriveObjectBase::GetStartPoint(zorv::Vector3d& /*point*/)
{
    // The point is left untouched. The arc calculators stop when one of these getters returns
    // false.
    QUIL_WARN(L"子类需要实现");
    return false;
}

bool TemporaryDimensionProxyDriveObjectBase::GetEndPoint(zorv::Vector3d& /*point*/)
{
    QUIL_WARN(L"子类需要实现");
    return false;
}

bool TemporaryDimensionProxyDriveObjectBase::GetOnArcPoint(zorv::Vector3d& /*point*/)
{
    QUIL_WARN(L"子类需要实现");
    return false;
}

bool TemporaryDimensionProxyDriveObjectBase::GetCenterPoint(zorv::Vector3d& /*point*/)
{
    QUIL_WARN(L"子类需要实现");
    return false;
}

// In drawing state n the list holds n points: the earlier ones kept, the rest zero; otherwise none.
void TemporaryDimensionProxyDriveObjectBase::OnDriveObjectStatusChanged(DriveObjectStatus status)
{
    // Moving from state 1 to 2 turns [P] into [P, zero], and going back from 3 to 1 keeps only the
    // first point. A state outside drawing empties the list, so the next drawing starts from
    // zeros.
    std::vector<zorv::Vector3d> oldPoints = std::move(m_points);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before being
    // refilled.
    m_points.clear();
    std::size_t count = 0;
    switch (status)
    {
    case SelectingFirstPoint:
        count = 1;
        break;
    case SelectingSecondPoint:
        count = 2;
        break;
    case SelectingThirdPoint:
        count = 3;
        break;
    default:
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        m_points.push_back(i < oldPoints.size() ? oldPoints[i] : zorv::Vector3d::Zero);
    }
}

void TemporaryDimensionProxyDriveObjectBase::SetPoint(int index, const zorv::Vector3d& point)
{
    if (index < 0)
    {
        QUIL_WARN(L"index无效");
        return;
    }
    const std::size_t position = static_cast<std::size_t>(index);
    // With two points held, index 1 replaces, index 2 appends and index 3 is refused, because it
    // would leave a hole at 2.
    if (position < m_points.size())
    {
        m_points[position] = point;
    }
    else if (position == m_points.size())
    {
        m_points.push_back(point);
    }
    else
    {
        QUIL_WARN(L"index无效");
    }
}

void TemporaryDimensionProxyDriveObjectBase::UpdatePoint(int index, const zorv::Vector3d& point,
                                                         const zorv::ISnap* snap)
{
    // The creators hand the held clone back in; it is kept then.
    if (snap != m_opSnap.get())
    {
        m_opSnap = snap ? snap->Clone() : zorv::OwnerPtr<zorv::ISnap>();
    }

    // A negative index becomes a huge unsigned number here, matches neither branch below and ends
    // in the warning. The snap has been replaced by then.
    const std::size_t position = static_cast<std::size_t>(index);
    if (position < m_points.size())
    {
        m_points[position] = point;
    }
    else if (position == m_points.size())
    {
        m_points.push_back(point);
    }
    else
    {
        QUIL_WARN(L"index异常");
    }
}

} // namespace quil
