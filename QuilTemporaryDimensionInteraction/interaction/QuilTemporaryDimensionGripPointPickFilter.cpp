/*
 * Decides where a dragged grip point of a length dimension may land, and then rebinds the
 * dimension to what was picked. The filter answers two questions, first by element and then by
 * graphics node, and looks the grip point up again for each of them. The exported functions below
 * create the filter and its pick target, turn the picked node into a new reference, and put it on
 * the end given by the grip type: 0 for the target reference, 1 for the other one. The rebinding
 * is also recorded with the relationship manager.
 */
#include "interaction/QuilTemporaryDimensionGripPointPickFilter.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionInteractionUtils.h"
#include "driveobjects/QuilTemporaryDimensionInteractionInternalUtils.h"
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"

#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/ObjectModel.h"

#include <utility>

namespace
{

// The length dimension that the element's attached object is, or null.
quil::TemporaryLengthDimension* GetTemporaryLengthDimension(const zorv::IElement* pElement)
{
    const zorv::IGenericElement* pGenericElement = zorv::Query<const zorv::IGenericElement>(pElement);
    if (pGenericElement == nullptr)
    {
        return nullptr;
    }
    // A const element still yields a modifiable dimension, which UpdateTemporaryDimensionGripPoint
    // needs in order to replace its references.
    return zorv::Query<quil::TemporaryLengthDimension>(pGenericElement->GetAttachedObject());
}

} // namespace

namespace quil
{

// The grip point is kept by id and not by pointer, so one that disappears during the drag is
// noticed at the next lookup. The document is a raw pointer the filter does not own; it must
// outlive the filter.
TemporaryDimensionGripPointPickFilter::TemporaryDimensionGripPointPickFilter(
    zorv::IDocument* pDoc, const zorv::ElementId& gripPointId)
    : m_pDoc(pDoc), m_gripPointId(gripPointId)
{
}

TemporaryDimensionGripPointPickFilter::~TemporaryDimensionGripPointPickFilter() = default;

// The grip point of the filter (warned when it is missing).
const ITemporaryDimensionGripPoint* TemporaryDimensionGripPointPickFilter::FindGripPoint() const
{
    // The document is used unchecked here, so callers test m_pDoc first.
    const ITemporaryDimensionGripPoint* pGripPt =
        QuilTemporaryDimensionCommonUtils::CastToTemporaryDimensionGripPoint(
            m_pDoc->GetElement(m_gripPointId));
    if (pGripPt == nullptr)
    {
        QUIL_WARN(L"pGripPt为空");
    }
    return pGripPt;
}

// The grip type selects the rule: type 0 accepts one element, type 1 accepts what is not excluded,
// and an unknown type is refused with a warning.
bool TemporaryDimensionGripPointPickFilter::AllowElement(const zorv::ElementId& candidate)
{
    if (m_pDoc == nullptr)
    {
        QUIL_WARN(L"m_pDoc为空");
        return false;
    }
    const ITemporaryDimensionGripPoint* pGripPt = FindGripPoint();
    if (pGripPt == nullptr)
    {
        return false;
    }

    const int gripPointType = pGripPt->GetGripPointType();
    if (gripPointType == 0)
    {
        return candidate == pGripPt->GetTargetElementId();
    }
    if (gripPointType == 1)
    {
        // The second end may not land on the element that the first end measures from, or both
        // ends would belong to one element.
        if (candidate == pGripPt->GetTargetElementId())
        {
            return false;
        }
        const zorv::IElement* pElement = m_pDoc->GetElement(candidate);
        if (pElement == nullptr)
        {
            QUIL_WARN(L"pElement为空");
            return false;
        }
        const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
        if (pBasicInfo == nullptr)
        {
            QUIL_WARN(L"pBasicInfo为空");
            return false;
        }
        const zorv::UniIdentity& categoryUid = pBasicInfo->GetCategoryUid();
        // Dimensions and their grip points are elements of the document too, so without this test
        // the drag could bind a dimension to itself or to another dimension. BICU_NEW_ELEVATION
        // elements are excluded in the same way.
        if (categoryUid.HasSameValue(zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION) ||
            categoryUid.HasSameValue(
                zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION_GRIP_POINT) ||
            categoryUid.HasSameValue(zorv::BuiltInCategoryUniIdentities::BICU_NEW_ELEVATION))
        {
            return false;
        }
        return true;
    }
    QUIL_WARN(L"未知的夹点类型");
    return false;
}

// Runs the cheap tests on the node first, then builds its curve, checks that it is a straight line
// square to the dimension, and for the second end checks the side it lies on.
bool TemporaryDimensionGripPointPickFilter::AllowGraphicsNode(
    const zorv::IGraphicsNodeReference& nodeReference)
{
    if (m_pDoc == nullptr)
    {
        QUIL_WARN(L"m_pDoc为空");
        return false;
    }
    const zorv::IGraphicsNode* pGraphicsNode = nodeReference.GetGraphicsNode();
    if (pGraphicsNode == nullptr || !pGraphicsNode->IsVisible())
    {
        return false;
    }
    const int nodeType = pGraphicsNode->GetNodeType();
    // ConvertReference accepts the same two node types. A type added here alone would be offered
    // to the user and then fail when the grip point is updated.
    if (nodeType != zorv::IGraphicsNode::CurveNodeType && nodeType != zorv::IGraphicsNode::BRepFaceNodeType)
    {
        return false;
    }

    // pLine points into the curve owned by opCurve, so opCurve has to live until the last use of
    // pLine. Arcs and other curves that are not lines fail the query and are refused without a
    // warning.
    zorv::OwnerPtr<zorv::ICurve3d> opCurve =
        TemporaryDimensionInteractionInternalUtils::GetCurve3dByGNodeReference(m_pDoc, &nodeReference);
    const zorv::ILine3d* pLine = zorv::Query<const zorv::ILine3d>(opCurve.get());
    if (pLine == nullptr)
    {
        return false;
    }

    const ITemporaryDimensionGripPoint* pGripPt = FindGripPoint();
    if (pGripPt == nullptr)
    {
        return false;
    }

    // Only an edge square to the dimension can carry its end.
    const zorv::Vector3d dimensionDirection =
        QuilTemporaryDimensionCommonUtils::GetLengthDimensionDirection(m_pDoc, pGripPt->GetDimensionId());
    // With a dimension along (1,0,0), an edge along (0,1,0) gives 0 and passes, while one along
    // (0.6,0.8,0) gives 0.6 and is refused.
    if (!zorv::MathUtils::IsEqual(dimensionDirection.Dot(pLine->GetStartTangent()), 0.0,
                                  zorv::Constants::DOUBLE_EPS))
    {
        return false;
    }
    // The side test below concerns the second end alone, so the first end is accepted at this
    // point.
    if (pGripPt->GetGripPointType() != 1)
    {
        return true;
    }

    const zorv::IElement* pDimensionElement = m_pDoc->GetElement(pGripPt->GetDimensionId());
    if (zorv::Query<const zorv::IGenericElement>(pDimensionElement) == nullptr)
    {
        QUIL_WARN(L"invalid pGenericElement");
        return false;
    }
    const TemporaryLengthDimension* pDimension = GetTemporaryLengthDimension(pDimensionElement);
    if (pDimension == nullptr)
    {
        QUIL_WARN(L"invalid pDimension");
        return false;
    }
    // A dimension that is not bound to one direction takes an edge on either side.
    if (!pDimension->IsSameDirectionOnly())
    {
        return true;
    }

    // The second end stays on the side of the first end that the dimension measures towards.
    const zorv::Vector3d unitDirection = dimensionDirection.GetNormalized();
    zorv::Vector3d p1;
    zorv::Vector3d p2;
    zorv::Vector3d p3;
    zorv::Vector3d p4;
    if (!pDimension->GetGripPositions(p1, p2, p3, p4))
    {
        QUIL_WARN(L"获取夹点位置失败");
        return false;
    }
    zorv::Vector3d dimensionAlong;
    zorv::Vector3d dimensionAcross;
    // Only the parts parallel to the dimension are compared. With p1 (0,0,0), p3 (5,2,0) and
    // direction (1,0,0), the dimension part is (5,0,0). A line with its middle at (3,7,0) gives
    // (3,0,0), product 15, and is accepted; a middle at (-2,7,0) gives -10 and is refused. A line
    // level with p1 gives 0 and is refused too.
    zorv::Vector3dUtils::Decompose(p3 - p1, unitDirection, dimensionAlong, dimensionAcross);
    zorv::Vector3d lineAlong;
    zorv::Vector3d lineAcross;
    zorv::Vector3dUtils::Decompose(pLine->GetMiddlePoint() - p1, unitDirection, lineAlong, lineAcross);
    return zorv::MathUtils::IsGreaterThan(lineAlong.Dot(dimensionAlong), 0.0, zorv::Constants::DOUBLE_EPS);
}

// Enables the same three target kinds as GetTemporaryDimensionGripPointPickTarget; keep the two in
// step. A null target is skipped and still answers true.
bool TemporaryDimensionGripPointPickFilter::SetPickTargetOption(zorv::IPickTarget* target)
{
    if (target != nullptr)
    {
        target->EnableTargetA();
        target->EnableTargetD();
        target->EnableTargetC();
    }
    return true;
}

// The caller owns the filter. Nothing is checked here: a null document shows up later, when the
// filter warns and refuses what it is asked about.
zorv::OwnerPtr<zorv::IPickFilter>
TemporaryDimensionInteractionUtils::GetTemporaryDimensionGripPointPickFilter(
    zorv::IDocument* document, const zorv::ElementId& gripPointId)
{
    return zorv::OwnerPtr<zorv::IPickFilter>(
        new TemporaryDimensionGripPointPickFilter(document, gripPointId));
}

zorv::OwnerPtr<zorv::IPickTarget>
TemporaryDimensionInteractionUtils::GetTemporaryDimensionGripPointPickTarget()
{
    zorv::OwnerPtr<zorv::IPickTarget> opPickTarget = zorv::IPickTarget::Create();
    if (!opPickTarget)
    {
        QUIL_WARN(L"opPickTarget为空");
        return zorv::OwnerPtr<zorv::IPickTarget>();
    }
    opPickTarget->EnableTargetA();
    opPickTarget->EnableTargetD();
    opPickTarget->EnableTargetC();
    return opPickTarget;
}

// Everything that can fail comes before the dimension is touched, so a false result leaves both of
// its references as they were.
bool TemporaryDimensionInteractionUtils::UpdateTemporaryDimensionGripPoint(
    zorv::IElement* pGripPt, const zorv::IGraphicsNodeReference* pickNodeReference)
{
    if (pGripPt == nullptr)
    {
        QUIL_WARN(L"pGripPt为空");
        return false;
    }
    if (pickNodeReference == nullptr)
    {
        QUIL_WARN(L"pickNodeReference为空");
        return false;
    }
    zorv::IDocument* pDoc = pGripPt->GetDocument();
    if (pDoc == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    const ITemporaryDimensionGripPoint* pOrginalGripPt =
        QuilTemporaryDimensionCommonUtils::CastToTemporaryDimensionGripPoint(pGripPt);
    if (pOrginalGripPt == nullptr)
    {
        QUIL_WARN(L"pOrginalGripPt为空");
        return false;
    }
    const ITemporaryDimensionReference* pOriginalRef = pOrginalGripPt->GetReference();
    if (pOriginalRef == nullptr)
    {
        QUIL_WARN(L"pOriginalRef为空");
        return false;
    }

    zorv::OwnerPtr<ITemporaryDimensionReference> opNewRef =
        TemporaryDimensionInteractionInternalUtils::ConvertReference(pDoc, pOriginalRef, pickNodeReference);
    if (!opNewRef)
    {
        QUIL_WARN(L"opNewRef is null");
        return false;
    }

    TemporaryLengthDimension* pDimension =
        GetTemporaryLengthDimension(pDoc->GetElement(pOrginalGripPt->GetDimensionId()));
    if (pDimension == nullptr)
    {
        QUIL_WARN(L"pDimension为空");
        return false;
    }
    // Must come before the switch, because opNewRef is empty once it has been moved into the
    // dimension.
    opNewRef->SetDimensionId(pDimension->GetOwnerElementId());

    const ITemporaryDimensionReference* pModifiedRef = nullptr;
    bool otherEnd = false;
    switch (pOrginalGripPt->GetGripPointType())
    {
    case 1:
        pDimension->SetOtherReference(std::move(opNewRef));
        // Read back from the dimension, since opNewRef no longer holds the object after the move.
        pModifiedRef = pDimension->GetOtherReference();
        otherEnd = true;
        break;
    case 0:
        pDimension->SetTargetReference(std::move(opNewRef));
        pModifiedRef = pDimension->GetTargetReference();
        otherEnd = false;
        break;
    // The new reference has not been handed over in this case and is released on return.
    default:
        QUIL_WARN(L"未知的临时尺寸夹点类型");
        return false;
    }

    // Remembered so that later rebuilds keep the user's choice; the rebinding stands either way.
    if (TemporaryDimensionReferenceRelationshipManager* pRelationshipManager =
            TemporaryDimensionReferenceRelationshipManager::Get())
    {
        pRelationshipManager->AddModifiedReferenceRelationship(pModifiedRef, otherEnd);
    }
    return true;
}

bool TemporaryDimensionInteractionUtils::ResetTemporaryDimensionGripPoint(zorv::IElement* element)
{
    // An element that is not a grip point gives false without a warning, unlike in
    // UpdateTemporaryDimensionGripPoint.
    ITemporaryDimensionGripPoint* pGripPoint =
        QuilTemporaryDimensionCommonUtils::CastToTemporaryDimensionGripPoint(element);
    if (pGripPoint == nullptr)
    {
        return false;
    }
    return pGripPoint->Reset();
}

} // namespace quil
