/*
 * Adapts an element that already exists in the model to the drive object interface, so its
 * temporary dimensions can be placed and shown. The constructor classifies the element by its
 * reference points and fetches a strategy group for it. After that, points, category, direction
 * and host are read from the element on every call, with the current model view looked up afresh
 * when points are needed. The interface methods mostly forward to these readers or to the base
 * class, which serves the dimension list.
 */
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"

#include "quil/TemporaryDimension.h"
#include "zorv/ObjectModel.h"
#include "zorv/Ui.h"

#include <vector>

namespace
{

// The element type by the number of the element's reference points: 1 point, 2 linear, 3 arc, more than
// four 4; none or exactly four -1.
int GetElementType(const zorv::IModelView* modelView, const zorv::IElement* element)
{
    // GetCurrentModelView returns null when no view is open, so this case is reachable from the
    // constructor and gives the element type -1.
    if (!modelView)
    {
        QUIL_WARN(L"pModleView为空");
        return -1;
    }
    std::vector<zorv::Vector3d> points;
    quil::QuilTemporaryDimensionCommonUtils::GetElementReferencePoints(element, points, modelView);
    // Only the number of points decides the type, and the result of the call above is not
    // consulted. A line with two end points gives 1, an arc with three points gives 2, and a shape
    // with six points gives 4.
    switch (points.size())
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 0:
    case 4:
        return -1;
    default:
        return 4;
    }
}

} // namespace

namespace quil
{

const char* TemporaryDimensionSelectedDriveObject::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("TemporaryDimensionSelectedDriveObject");
    return s_classType;
}

// The type is computed once here, from the view current at construction, and is not refreshed by
// the other methods below. With a null element, neither the type nor the strategy group is set in
// this body.
TemporaryDimensionSelectedDriveObject::TemporaryDimensionSelectedDriveObject(zorv::IElement* element)
    : TemporaryDimensionDriveObjectBase(-1), m_pElement(element)
{
    if (!element)
    {
        return;
    }
    m_elementType = GetElementType(GetCurrentModelView(), element);
    if (ITemporaryDimensionReferenceStrategyManager* pManager =
            ITemporaryDimensionReferenceStrategyManager::Get())
    {
        m_opStrategyGroup = pManager->GetStrategyGroup(static_cast<const zorv::IElement*>(element));
    }
}

TemporaryDimensionSelectedDriveObject::~TemporaryDimensionSelectedDriveObject()
{
    m_pElement.Reset();
}

zorv::IModelView* TemporaryDimensionSelectedDriveObject::GetCurrentModelView()
{
    zorv::IUiDocumentViewManager* pViewManager = zorv::IUiDocumentViewManager::Get();
    zorv::IUiView* pUiView = pViewManager ? pViewManager->GetCurrentUiView() : nullptr;
    if (!pUiView)
    {
        QUIL_WARN(L"pUiView为空");
        return nullptr;
    }
    return pUiView->GetModelView();
}

const char* TemporaryDimensionSelectedDriveObject::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionSelectedDriveObject::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    // The method is const but hands out a mutable void pointer, so constness is dropped once here
    // for both casts below.
    auto* pThis = const_cast<TemporaryDimensionSelectedDriveObject*>(this);
    if (zorv::IsSameClassType(classType, TemporaryDimensionSelectedDriveObject::ClassType()))
    {
        return static_cast<void*>(pThis);
    }
    if (zorv::IsSameClassType(classType, TemporaryDimensionDriveObjectBase::ClassType()))
    {
        // The inner cast must come before the conversion to void, because a base subobject may sit
        // at a different address. The caller has to cast the result back to exactly the type it
        // asked for.
        return static_cast<void*>(static_cast<TemporaryDimensionDriveObjectBase*>(pThis));
    }
    return ITemporaryDimensionSelectedDriveObject::QueryObject(classType);
}

int TemporaryDimensionSelectedDriveObject::GetPointCount()
{
    std::vector<zorv::Vector3d> points;
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement || !QuilTemporaryDimensionCommonUtils::GetElementReferencePoints(pElement, points,
                                                                                   GetCurrentModelView()))
    {
        QUIL_WARN(L"获取定位失败");
        return 0;
    }
    return static_cast<int>(points.size());
}

// Collects all the points again on each call, so an index checked against an earlier GetPointCount
// can be out of range if the element has changed since. For three points, index 2 is the last
// valid one and 3 yields the zero vector. A real point may also lie at zero, so the value alone
// does not reveal a failure.
zorv::Vector3d TemporaryDimensionSelectedDriveObject::GetPoint(int index)
{
    std::vector<zorv::Vector3d> points;
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement || !QuilTemporaryDimensionCommonUtils::GetElementReferencePoints(pElement, points,
                                                                                   GetCurrentModelView()))
    {
        QUIL_WARN(L"获取定位失败");
        return zorv::Vector3d::Zero;
    }
    if (index < 0 || index >= static_cast<int>(points.size()))
    {
        QUIL_WARN(L"index非法");
        return zorv::Vector3d::Zero;
    }
    return points[static_cast<std::size_t>(index)];
}

zorv::UniIdentity TemporaryDimensionSelectedDriveObject::GetCategoryUid()
{
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement)
    {
        QUIL_WARN(L"m_pElement为空");
        return zorv::UniIdentity::InvalidUid;
    }
    zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        return zorv::UniIdentity::InvalidUid;
    }
    return pBasicInfo->GetCategoryUid();
}

zorv::Vector3d TemporaryDimensionSelectedDriveObject::GetObjectDir(const zorv::IModelView* modelView)
{
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement)
    {
        QUIL_WARN(L"m_pElement为空");
        return zorv::Vector3d::UnitX;
    }
    return QuilTemporaryDimensionCommonUtils::GetElementDir(pElement, modelView);
}

// The start, end and on-arc points are indices 0, 1 and 2 of the element's reference points. This
// order has to match what GetElementReferencePoints delivers.
bool TemporaryDimensionSelectedDriveObject::GetStartPoint(zorv::Vector3d& point)
{
    point = GetPoint(0);
    return true;
}

bool TemporaryDimensionSelectedDriveObject::GetEndPoint(zorv::Vector3d& point)
{
    point = GetPoint(1);
    return true;
}

bool TemporaryDimensionSelectedDriveObject::GetOnArcPoint(zorv::Vector3d& point)
{
    point = GetPoint(2);
    return true;
}

bool TemporaryDimensionSelectedDriveObject::GetCenterPoint(zorv::Vector3d& /*point*/)
{
    return true;
}

bool TemporaryDimensionSelectedDriveObject::IsOnHost()
{
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement)
    {
        QUIL_WARN(L"m_pElement为空");
        return false;
    }
    // A negative host id means the element has no host; id 0 counts as hosted.
    return pElement->GetHostElementId().AsInt64() >= 0;
}

zorv::ElementId TemporaryDimensionSelectedDriveObject::GetHostId()
{
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement)
    {
        QUIL_WARN(L"m_pElement为空");
        return zorv::ElementId::InvalidID;
    }
    return pElement->GetHostElementId();
}

// Reference dimensions always; the element's own dimensions (drived type 1) only where the position
// manager shows them.
std::vector<ITemporaryDimension*> TemporaryDimensionSelectedDriveObject::GetDisplayDimensions()
{
    std::vector<ITemporaryDimension*> displayed;
    zorv::IElement* pElement = m_pElement.Get();
    if (!pElement)
    {
        return displayed;
    }
    ITemporaryDimensionElementPositionManager* pPositionManager =
        ITemporaryDimensionElementPositionManager::Get();
    // Asked once for the whole element, not per dimension. Without a position manager this is
    // false, which hides the dimensions of type 1.
    const bool shown =
        pPositionManager && pPositionManager->IsSelfDimensionVisible(GetCurrentModelView(), pElement);
    for (ITemporaryDimension* pDimension : m_temporaryDimensions)
    {
        if (!pDimension || !pDimension->IsValid())
        {
            continue;
        }
        // With shown false, valid dimensions of types 1, 0 and 1 leave just the middle one; with
        // shown true all three are kept in their stored order.
        if (pDimension->GetDrivedType() != 1 || shown)
        {
            displayed.push_back(pDimension);
        }
    }
    return displayed;
}

// The points belong to the element and are only read here, so a call changes nothing and just logs
// a warning.
void TemporaryDimensionSelectedDriveObject::SetReferencePoint(int /*index*/, const zorv::Vector3d& /*point*/)
{
    QUIL_WARN(L"不应调用这里");
}

int TemporaryDimensionSelectedDriveObject::GetReferencePointCount()
{
    return GetPointCount();
}

zorv::Vector3d TemporaryDimensionSelectedDriveObject::GetReferencePoint(int index)
{
    return GetPoint(index);
}

bool TemporaryDimensionSelectedDriveObject::HasReferenceStrategy()
{
    // The group is null when the element was null or no strategy manager existed at construction,
    // so it is tested before use.
    return m_opStrategyGroup && m_opStrategyGroup->HasStrategy();
}

zorv::ElementId TemporaryDimensionSelectedDriveObject::GetDimensionId()
{
    return m_dimensionId;
}

double TemporaryDimensionSelectedDriveObject::GetDimensionValue()
{
    return m_dimensionValue;
}

ITemporaryDimension* TemporaryDimensionSelectedDriveObject::GetTemporaryDimension(const zorv::ElementId& id)
{
    // The base class name is required: an unqualified call would resolve to this same method and
    // recurse without end. The same holds for GetTemporaryDimensions below.
    return TemporaryDimensionDriveObjectBase::GetTemporaryDimension(id);
}

std::vector<ITemporaryDimension*> TemporaryDimensionSelectedDriveObject::GetTemporaryDimensions()
{
    return TemporaryDimensionDriveObjectBase::GetTemporaryDimensions();
}

// Returns true even when the element or its basic information is absent; the caller recognises
// that case by InvalidUid in the output.
bool TemporaryDimensionSelectedDriveObject::GetCategory(zorv::UniIdentity& category)
{
    category = GetCategoryUid();
    return true;
}

} // namespace quil
