#include "driveobjects/QuilTemporaryDimensionArcByCenterEndPtProxyDriveObject.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

namespace quil
{

const char* TemporaryDimensionArcByCenterEndPtProxyDriveObject::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("TemporaryDimensionArcByCenterEndPtProxyDriveObject");
    return s_classType;
}

TemporaryDimensionArcByCenterEndPtProxyDriveObject::TemporaryDimensionArcByCenterEndPtProxyDriveObject(
    const zorv::UniIdentity& category)
    : TemporaryDimensionProxyDriveObjectBase(category, 2)
{
}

TemporaryDimensionArcByCenterEndPtProxyDriveObject::~TemporaryDimensionArcByCenterEndPtProxyDriveObject() =
    default;

const char* TemporaryDimensionArcByCenterEndPtProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionArcByCenterEndPtProxyDriveObject::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    if (zorv::IsSameClassType(classType, TemporaryDimensionArcByCenterEndPtProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<TemporaryDimensionArcByCenterEndPtProxyDriveObject*>(this));
    }
    // The proxy base answers for itself and the drive-object base, the interface part for its interfaces.
    if (void* pBase = TemporaryDimensionProxyDriveObjectBase::QueryObject(classType))
    {
        return pBase;
    }
    return ITemporaryDimensionArcProxyDriveObject::QueryObject(classType);
}

// The unit direction from the centre to the start point.
zorv::Vector3d
TemporaryDimensionArcByCenterEndPtProxyDriveObject::GetObjectDir(const zorv::IModelView* /*modelView*/)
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

bool TemporaryDimensionArcByCenterEndPtProxyDriveObject::GetStartPoint(zorv::Vector3d& point)
{
    if (m_points.size() < 2)
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    point = m_points[1];
    return true;
}

// The third point moved along its direction from the centre onto the circle through the start point.
bool TemporaryDimensionArcByCenterEndPtProxyDriveObject::GetEndPoint(zorv::Vector3d& point)
{
    if (m_points.size() < 3)
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    const zorv::Vector3d& center = m_points[0];
    const double radius = (m_points[1] - center).Length();
    zorv::Vector3d direction = m_points[2] - center;
    direction.Normalize();
    point = center + direction * radius;
    return true;
}

// The middle of the shorter arc between the start and the end point. For a half circle the side comes from
// the held snap's cursor point, else it is a quarter turn from the start about U x R of the current view.
bool TemporaryDimensionArcByCenterEndPtProxyDriveObject::GetOnArcPoint(zorv::Vector3d& point)
{
    if (m_points.size() != 3)
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    const zorv::Vector3d& center = m_points[0];
    zorv::Vector3d a = m_points[1] - center;
    const double radius = a.Length();
    a.Normalize();
    zorv::Vector3d b = m_points[2] - center;
    b.Normalize();
    zorv::Vector3d m = a + b;

    if (m.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        zorv::IUiDocumentViewManager* pViewManager = zorv::IUiDocumentViewManager::Get();
        zorv::IUiView* pUiView = pViewManager ? pViewManager->GetCurrentUiView() : nullptr;
        if (!pUiView)
        {
            QUIL_WARN(L"pUiView为空");
            return false;
        }
        zorv::IModelView* pModelView = pUiView->GetModelView();
        if (!pModelView)
        {
            QUIL_WARN(L"pModelView为空");
            return false;
        }
        const zorv::Vector3d normal = pModelView->GetUpDirection().Cross(pModelView->GetRightDirection());
        if (m_opSnap)
        {
            zorv::OwnerPtr<zorv::IPlane> opWorkPlane = pModelView->GetWorkPlane();
            if (!opWorkPlane)
            {
                QUIL_WARN(L"opWorkPlane为空");
                return false;
            }
            const zorv::ISnapContext* pSnapContext = m_opSnap->GetSnapContext();
            if (!pSnapContext)
            {
                QUIL_WARN(L"pSnapContext为空");
                return false;
            }
            // Should the projection fail, the cursor point itself decides.
            zorv::Vector3d projected = pSnapContext->GetPoint();
            zorv::Vector2d uv;
            zorv::AlgorithmProject::Project(pSnapContext->GetPoint(), opWorkPlane.get(), uv, projected);
            zorv::Vector3d side = projected - center;
            side.Normalize();
            m = a + side;
        }
        if (m.IsZero(zorv::Constants::DOUBLE_EPS))
        {
            m = normal.Cross(a);
        }
    }
    m.Normalize();
    point = center + m * radius;
    return true;
}

bool TemporaryDimensionArcByCenterEndPtProxyDriveObject::GetCenterPoint(zorv::Vector3d& point)
{
    if (m_points.empty())
    {
        QUIL_WARN(L"m_points个数异常");
        return false;
    }
    point = m_points[0];
    return true;
}

// The valid dimensions except the radius kind, which takes no typed value here.
std::vector<ITemporaryDimension*> TemporaryDimensionArcByCenterEndPtProxyDriveObject::GetDisplayDimensions()
{
    std::vector<ITemporaryDimension*> displayed;
    for (ITemporaryDimension* pDimension : m_temporaryDimensions)
    {
        if (!pDimension || pDimension->QueryObject(ITemporaryRadiusDimension::ClassType()))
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

// States 1 and 2 place the centre and the start like the two points of a line; state 3 takes a typed
// angle. In any other state the value is only recorded, and still answered as accepted.
bool TemporaryDimensionArcByCenterEndPtProxyDriveObject::Update(zorv::IModelView* modelView,
                                                                const zorv::ElementId& dimensionId,
                                                                double value)
{
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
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
        return ProxyDriveObjectArcByCenterEndPtCalculator::Calculate(modelView, this);
    default:
        QUIL_WARN(L"状态异常");
        return true;
    }
}

bool TemporaryDimensionArcByCenterEndPtProxyDriveObject::NeedCreateBySnap()
{
    return m_driveObjectStatus == SelectingFirstPoint;
}

} // namespace quil
