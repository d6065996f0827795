/*
 * Builds the temporary dimensions shown for a drive object, either one still being drawn (a proxy)
 * or a selected element. The factory picks a creator by element type, and each creator makes
 * reference dimensions, measured from the object to something near it, and self dimensions, which
 * measure the object itself. For a reference dimension the object's own references or its snap
 * supply a point and a direction, the selector looks for a partner there, and the pair becomes a
 * length dimension added to the drive object. For some proxies the increment snap then moves point
 * 0 and the same pass runs a second time. Many paths answer true without adding a dimension, so
 * the result does not tell whether one exists.
 */
#include "driveobjects/QuilTemporaryDimensionCreator.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionInteractionInternalUtils.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionDriveObjectReferenceReporter.h"
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

#include <functional>
#include <vector>

using quil::ITemporaryDimensionReference;
using quil::TemporaryDimensionDriveObjectBase;
using quil::TemporaryDimensionPointProxyDriveObject;
using quil::TemporaryDimensionProxyDriveObjectBase;
using quil::TemporaryDimensionReferenceSelector;
using quil::TemporaryDimensionSelectedDriveObject;

namespace
{

using ReferenceList = std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>;

// Passed as the driven type to each length dimension that is created directly here. The arc and
// radius dimensions of a selected element are given 1 instead.
constexpr quil::TemporaryDimensionDrivedType kReferenceDimension = 2;

// The world width that one pixel covers in this view. It depends on the view's scale, so it is
// computed anew for each dimension pass and not kept.
double OnePixelWidth(const zorv::IUiView* pCurrentView)
{
    return zorv::UiViewUtility::ComputeWorldWidthFromPixel(pCurrentView, 1);
}

// Tells apart two cases that both give InvalidID. Without a selected object, as for a proxy, the
// id is invalid but elementFound stays true and the caller goes on. With a selected object whose
// element can no longer be reached, elementFound turns false and the caller must stop.
zorv::ElementId ElementIdOf(const TemporaryDimensionSelectedDriveObject* pSelected, bool& elementFound)
{
    elementFound = true;
    if (pSelected == nullptr)
    {
        return zorv::ElementId::InvalidID;
    }
    const zorv::IElement* pElement = pSelected->m_pElement.Get();
    if (pElement == nullptr)
    {
        elementFound = false;
        return zorv::ElementId::InvalidID;
    }
    return pElement->GetElementId();
}

// Looks for a partner reference through the drive object's own strategy levels, starting from a
// point and a direction. Null means either a missing input, which is warned about, or that the
// selector found nothing, which is an ordinary outcome and stays silent.
zorv::OwnerPtr<ITemporaryDimensionReference>
SelectReferenceByDir(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                     TemporaryDimensionDriveObjectBase* pDriveObject, const zorv::Vector3d& point,
                     const zorv::Vector3d& direction, bool sameDirectionOnly)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return nullptr;
    }
    if (pSelector == nullptr)
    {
        QUIL_WARN(L"pSelector为空");
        return nullptr;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return nullptr;
    }

    quil::ReferenceSelectionRequest request;
    request.pModelView = pCurrentView->GetModelView();
    request.driveCategory = pDriveObject->GetCategoryUid();
    request.point = point;
    request.direction = direction;
    request.sameDirectionOnly = sameDirectionOnly;
    if (!pDriveObject->m_opStrategyGroup)
    {
        QUIL_WARN(L"pStrategyGroup为空");
        return nullptr;
    }
    request.strategyLevels = pDriveObject->m_opStrategyGroup->GetStrategies();
    // The flag is 1 for a selected element and 0 for a proxy. The host path below sets it by the
    // same rule.
    request.flags = zorv::Query<TemporaryDimensionSelectedDriveObject>(pDriveObject) != nullptr ? 1 : 0;

    pSelector->Select(request);
    // The result is a member of the local request and not a local itself, so it is not moved
    // implicitly. Ownership has to be handed over with an explicit move.
    return std::move(request.opResult);
}

// Pairs each reference of the drive object with the partner the selector finds for it, and adds
// one length dimension per pair. A reference without a partner is skipped, so true can also mean
// that nothing was added. A failure inside the loop ends the pass at once, and dimensions added
// for earlier references stay on the drive object.
bool CreateReferenceDimensionByCategory(zorv::IUiView* pCurrentView,
                                        TemporaryDimensionReferenceSelector* pSelector,
                                        TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }

    bool sameDirectionOnly = false;
    ReferenceList ownReferences;
    // This call has to come before the loop, which walks the list filled here and passes the flag
    // on to the selector, the relationship manager and the new dimension.
    quil::TemporaryDimensionDriveObjectReferenceReporter::Report(pModelView, pDriveObject, sameDirectionOnly,
                                                                 ownReferences);

    quil::TemporaryDimensionReferenceRelationshipManager* pRelationshipManager =
        quil::TemporaryDimensionReferenceRelationshipManager::Get();
    // The cache is cleared before the loop because the loop itself records new relationships.
    // Clearing afterwards would come too late for the lookups and too soon for what was just
    // recorded. A missing manager is tolerated here, since a proxy does not need one.
    if (pRelationshipManager != nullptr)
    {
        pRelationshipManager->ClearCache();
    }

    TemporaryDimensionSelectedDriveObject* pSelected =
        zorv::Query<TemporaryDimensionSelectedDriveObject>(pDriveObject);
    for (zorv::OwnerPtr<ITemporaryDimensionReference>& opSelfRef : ownReferences)
    {
        if (!opSelfRef)
        {
            continue;
        }
        // The origin and the Z axis of the reference's frame are the point and the direction of
        // the search, so the dimension is measured along Z.
        const zorv::Coordinate3d frame = opSelfRef->GetCoordinate(pModelView);
        zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef = SelectReferenceByDir(
            pCurrentView, pSelector, pDriveObject, frame.GetOrigin(), frame.GetZ(), sameDirectionOnly);
        if (!opOtherRef)
        {
            continue;
        }

        // The relation decides two things below. With 1 the dimension is created and nothing is
        // recorded, with 0 it is created and the pair is recorded, and with -1 neither happens. A
        // proxy keeps the starting value of 1 and so always goes on to create its dimension.
        int relation = 1;
        zorv::OwnerPtr<ITemporaryDimensionReference> opSelfCopy;
        zorv::OwnerPtr<ITemporaryDimensionReference> opOtherCopy;
        if (pSelected != nullptr)
        {
            if (pRelationshipManager == nullptr)
            {
                QUIL_WARN(L"pRelationshipManager为空");
                return false;
            }
            // The manager is consulted for selected elements alone. From here on it is known to be
            // present, which the recording step at the end of the loop relies on.
            relation = pRelationshipManager->GetModifiedRlationship(opSelfRef, opOtherRef, sameDirectionOnly);
            if (opSelfRef)
            {
                // Both references are cloned now because creating the dimension moves the
                // originals away. The recording step needs its own pair after that, and would
                // otherwise be left with empty pointers.
                opSelfCopy = opSelfRef->Clone();
            }
            if (opOtherRef)
            {
                opOtherCopy = opOtherRef->Clone();
            }
            // An empty original skips its clone above, so this one test catches an empty reference
            // as well as a failed clone.
            if (!opSelfCopy || !opOtherCopy)
            {
                QUIL_WARN(L"没有转换成功啊");
                return false;
            }
        }

        bool elementFound = true;
        // A selected object must still have its element, because the dimension is created with
        // that element's id. A proxy passes with InvalidID.
        const zorv::ElementId elementId = ElementIdOf(pSelected, elementFound);
        if (!elementFound)
        {
            QUIL_WARN(L"pTargetElement为空");
            return false;
        }

        if (relation != -1)
        {
            quil::ITemporaryLengthDimension* pLengthDimension = quil::ITemporaryLengthDimension::Create(
                pModelView, std::move(opSelfRef), std::move(opOtherRef), OnePixelWidth(pCurrentView),
                kReferenceDimension, elementId, sameDirectionOnly);
            if (pLengthDimension == nullptr)
            {
                QUIL_WARN(L"pLengthDimension为空");
                return false;
            }
            pDriveObject->AddTemporaryDimension(pLengthDimension);
        }
        // Zero can only come from the manager, so this branch is reached for selected elements and
        // the manager pointer is not null here.
        if (relation == 0)
        {
            pRelationshipManager->AddOriginReferenceRelationship(std::move(opSelfCopy),
                                                                 std::move(opOtherCopy));
        }
    }
    return true;
}

// Works like the category pass but searches a single element, the host, for the partner. An object
// that is not on a host gets a silent false, while a host that cannot be resolved is warned about.
// It also works out the drawing side of each dimension, which the category pass leaves alone.
bool CreateReferenceDimensionByHost(zorv::IUiView* pCurrentView,
                                    TemporaryDimensionReferenceSelector* pSelector,
                                    TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pSelector == nullptr)
    {
        QUIL_WARN(L"pSelector为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    if (!pDriveObject->IsOnHost())
    {
        return false;
    }
    const zorv::ElementId hostId = pDriveObject->GetHostId();
    // Negative ids are treated as no host, so the document is not asked for them.
    if (hostId.AsInt64() < 0)
    {
        QUIL_WARN(L"hostId无效");
        return false;
    }
    zorv::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    if (pUiDoc == nullptr)
    {
        QUIL_WARN(L"pUiDoc为空");
        return false;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    zorv::IDocument* pDoc = pUiDoc->GetDbDocument();
    if (pDoc == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    const zorv::IElement* pHostElement = pDoc->GetElement(hostId);
    if (pHostElement == nullptr)
    {
        QUIL_WARN(L"pHostElement为空");
        return false;
    }

    bool sameDirectionOnly = false;
    ReferenceList ownReferences;
    quil::TemporaryDimensionDriveObjectReferenceReporter::Report(pModelView, pDriveObject, sameDirectionOnly,
                                                                 ownReferences);

    // The cache concerns positioning references, the kind for which the loop below consults the
    // manager. The first reference stands for the whole list here, so a list that mixes kinds with
    // another kind in front would not clear it.
    if (!ownReferences.empty() &&
        zorv::Query<quil::ITemporaryDimensionPositioningReference>(ownReferences.front().get()) != nullptr)
    {
        if (quil::TemporaryDimensionReferenceRelationshipManager* pManager =
                quil::TemporaryDimensionReferenceRelationshipManager::Get())
        {
            pManager->ClearCache();
        }
    }

    TemporaryDimensionSelectedDriveObject* pSelected =
        zorv::Query<TemporaryDimensionSelectedDriveObject>(pDriveObject);
    for (zorv::OwnerPtr<ITemporaryDimensionReference>& opSelfRef : ownReferences)
    {
        if (!opSelfRef)
        {
            continue;
        }
        const zorv::Coordinate3d frame = opSelfRef->GetCoordinate(pModelView);

        // The request is filled in place and not through SelectReferenceByDir, because the search
        // is limited to the host element and needs a different selector call.
        quil::ReferenceSelectionRequest request;
        request.pModelView = pModelView;
        request.driveCategory = pDriveObject->GetCategoryUid();
        request.point = frame.GetOrigin();
        request.direction = frame.GetZ();
        request.sameDirectionOnly = sameDirectionOnly;
        if (!pDriveObject->m_opStrategyGroup)
        {
            QUIL_WARN(L"pStrategyGroup为空");
            return false;
        }
        request.strategyLevels = pDriveObject->m_opStrategyGroup->GetStrategies();
        request.flags = pSelected != nullptr ? 1 : 0;

        pSelector->SelectFromElement(request, pHostElement, true);
        // The host offers nothing for this reference. That is not an error, and the next reference
        // is tried.
        if (!request.opResult)
        {
            continue;
        }

        bool elementFound = true;
        const zorv::ElementId elementId = ElementIdOf(pSelected, elementFound);
        if (!elementFound)
        {
            QUIL_WARN(L"pTargetElement为空");
            return false;
        }

        zorv::OwnerPtr<zorv::IPlane> opPlane = pModelView->GetWorkPlane();
        if (!opPlane)
        {
            QUIL_WARN(L"opPlane为空");
            return false;
        }
        // A vector in the work plane at right angles to the measured direction. With the normal
        // (0,0,1) and Z (1,0,0) it is (0,1,0). The side tests below compare against it, so
        // reversing the order of the cross product would swap sides 1 and 2.
        const zorv::Vector3d across = opPlane->GetNormal().Cross(frame.GetZ());

        // The side of the measured line the dimension is drawn on.
        int side = 2;
        const quil::ITemporaryDimensionPositioningReference* pPositioningRef =
            zorv::Query<quil::ITemporaryDimensionPositioningReference>(opSelfRef.get());
        const bool isPositioningRef = pPositioningRef != nullptr;
        if (isPositioningRef)
        {
            zorv::Vector3d along;
            zorv::Vector3d rest;
            // Just the part of the direction that leaves the measured line can tell the sides
            // apart. For the direction (3,2,0) and Z (1,0,0) the rest is (0,2,0), its dot product
            // with across (0,1,0) is 2, and side becomes 1. A direction parallel to Z leaves no
            // rest and keeps side 2.
            zorv::Vector3dUtils::Decompose(pPositioningRef->GetDirection(), frame.GetZ(), along, rest);
            if (zorv::MathUtils::IsGreaterThan(across.Dot(rest), 0.0, zorv::Constants::DOUBLE_EPS))
            {
                side = 1;
            }
        }
        else if (zorv::Query<quil::ITemporaryDimensionProxyReference>(opSelfRef.get()) != nullptr)
        {
            // A proxy reference has no positioning direction, so the X axis of its frame takes
            // that role. An X axis at right angles to across, or pointing against it, keeps side
            // 2.
            const zorv::Vector3d xAxis = opSelfRef->GetCoordinate(pModelView).GetX();
            if (zorv::MathUtils::IsGreaterThan(xAxis.Dot(across), 0.0, zorv::Constants::DOUBLE_EPS))
            {
                side = 1;
            }
        }

        int relation = 1;
        zorv::OwnerPtr<ITemporaryDimensionReference> opSelfCopy;
        zorv::OwnerPtr<ITemporaryDimensionReference> opOtherCopy;
        quil::TemporaryDimensionReferenceRelationshipManager* pRelationshipManager = nullptr;
        // In this pass the kind of the reference decides whether the manager is asked, not whether
        // the object is selected. Other kinds keep relation 1, which creates the dimension and
        // records nothing.
        if (isPositioningRef)
        {
            pRelationshipManager = quil::TemporaryDimensionReferenceRelationshipManager::Get();
            if (pRelationshipManager == nullptr)
            {
                QUIL_WARN(L"pRelationshipManager为空");
                return false;
            }
            relation =
                pRelationshipManager->GetModifiedRlationship(opSelfRef, request.opResult, sameDirectionOnly);
            // Cloned before the originals are moved into the new dimension, for the recording step
            // at the end of the loop.
            if (opSelfRef)
            {
                opSelfCopy = opSelfRef->Clone();
            }
            if (request.opResult)
            {
                opOtherCopy = request.opResult->Clone();
            }
            if (!opSelfCopy || !opOtherCopy)
            {
                QUIL_WARN(L"没有转换成功啊");
                return false;
            }
        }

        if (relation != -1)
        {
            quil::ITemporaryLengthDimension* pLengthDimension = quil::ITemporaryLengthDimension::Create(
                pModelView, std::move(opSelfRef), std::move(request.opResult), OnePixelWidth(pCurrentView),
                kReferenceDimension, elementId, sameDirectionOnly);
            if (pLengthDimension == nullptr)
            {
                QUIL_WARN(L"pLengthDimension为空");
                return false;
            }
            // The side is set before the dimension is handed to the drive object, so it is added
            // with its side already known.
            pLengthDimension->SetSide(side);
            pDriveObject->AddTemporaryDimension(pLengthDimension);
        }
        if (relation == 0)
        {
            pRelationshipManager->AddOriginReferenceRelationship(std::move(opSelfCopy),
                                                                 std::move(opOtherCopy));
        }
    }
    return true;
}

// Resolves the element under the snap. The snap must refer to exactly one graphics node: with none
// there is no element, and with several, as where two elements meet, there is no telling which one
// is meant. Both cases return null without a warning, and callers treat null as nothing snapped.
const zorv::IElement* GetSnappedElement(zorv::IUiView* pCurrentView, const zorv::ISnap* snap)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return nullptr;
    }
    if (snap == nullptr)
    {
        QUIL_WARN(L"pSnap为空");
        return nullptr;
    }
    const std::vector<const zorv::IGraphicsNodeReference*> nodeReferences =
        snap->GetSnappedGraphicsNodeReference();
    if (nodeReferences.size() != 1)
    {
        return nullptr;
    }
    const zorv::IGraphicsNodeReference* pNodeReference = nodeReferences.front();
    if (pNodeReference == nullptr)
    {
        QUIL_WARN(L"gNodeRef为空");
        return nullptr;
    }
    const zorv::ElementId elementId = pNodeReference->GetElementId();
    zorv::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    if (pUiDoc == nullptr)
    {
        QUIL_WARN(L"pUiDoc为空");
        return nullptr;
    }
    zorv::IDocument* pDoc = pUiDoc->GetDbDocument();
    if (pDoc == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return nullptr;
    }
    return pDoc->GetElement(elementId);
}

// Gives the two ends of an element whose position is a straight line. Any other curve returns
// false without a warning, because the direction worked out by the caller makes sense for a line
// alone. The outputs are written just before the true return, so after false they hold whatever
// the caller had.
bool GetSnappedElementEndPts(const zorv::IElement* element, const zorv::IModelView* modelView,
                             zorv::Vector3d& start, zorv::Vector3d& end)
{
    if (element == nullptr)
    {
        QUIL_WARN(L"pGeom为空");
        return false;
    }
    if (modelView == nullptr)
    {
        QUIL_WARN(L"workPlane为空");
        return false;
    }
    zorv::OwnerPtr<zorv::ICurve3d> opGeometry =
        quil::QuilTemporaryDimensionCommonUtils::GetElementPositionGeometry(element, modelView);
    if (!opGeometry)
    {
        return false;
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane = modelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return false;
    }
    if (zorv::Query<zorv::ILine3d>(opGeometry.get()) == nullptr)
    {
        return false;
    }
    start = opGeometry->GetStartPoint();
    end = opGeometry->GetEndPoint();
    return true;
}

// Derives a measuring direction from the snapped line, for snaps on the curve or perpendicular to
// its end. On a flat plane with the line from (0,0) to (10,0), a snap at (4,0) or exactly at
// (10,0) gives the line's direction (10,0,0). A snap at (0,5) stands square to the start and gives
// the direction across the line, (0,10,0). The result keeps the line's length and is not
// normalised.
bool GetReferenceDirBySnap(zorv::IUiView* pCurrentView, const zorv::ISnap* snap, zorv::Vector3d& direction)
{
    if (snap == nullptr)
    {
        return false;
    }
    const int snapType = snap->GetSnapType();
    if (snapType != zorv::ISnap::OnCurve && snapType != zorv::ISnap::PerpendicularToEnd)
    {
        return false;
    }
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    const zorv::IElement* pElement = GetSnappedElement(pCurrentView, snap);
    if (pElement == nullptr)
    {
        return false;
    }
    const zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    zorv::Vector3d start;
    zorv::Vector3d end;
    if (!GetSnappedElementEndPts(pElement, pModelView, start, end))
    {
        return false;
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane = pModelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return false;
    }

    // The three points are projected onto the work plane before they are compared. Otherwise a
    // height difference between the snap and the line would disturb both the coincidence test and
    // the perpendicular test. The uv output is required by the call and not used afterwards.
    const zorv::Vector3d snapPoint = snap->GetSnapPoint();
    zorv::Vector2d uv;
    zorv::Vector3d startOnPlane;
    zorv::Vector3d endOnPlane;
    zorv::Vector3d snapOnPlane;
    if (!zorv::AlgorithmProject::Project(start, opPlane.get(), uv, startOnPlane))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    if (!zorv::AlgorithmProject::Project(end, opPlane.get(), uv, endOnPlane))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    if (!zorv::AlgorithmProject::Project(snapPoint, opPlane.get(), uv, snapOnPlane))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }

    const zorv::Vector3d fromStart = snapOnPlane - startOnPlane;
    const zorv::Vector3d fromEnd = snapOnPlane - endOnPlane;
    const zorv::Vector3d line = endOnPlane - startOnPlane;
    // Coincidence with an end is tested first because a zero vector has no direction that could be
    // judged as perpendicular to the line.
    if (fromStart.IsZero(zorv::Constants::DOUBLE_EPS) || fromEnd.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        direction = line;
    }
    else if (zorv::Vector3dUtils::IsPerpendicular(fromStart, line, zorv::Constants::DOUBLE_EPS) ||
             zorv::Vector3dUtils::IsPerpendicular(fromEnd, line, zorv::Constants::DOUBLE_EPS))
    {
        // Crossing with the plane's normal turns the line by a quarter within the plane, so the
        // dimension runs from the line's end out to the snapped point.
        direction = opPlane->GetNormal().Cross(line);
    }
    else
    {
        direction = line;
    }
    // A line seen end-on gives no direction to measure along.
    return !direction.IsZero(zorv::Constants::DOUBLE_EPS);
}

// The second attempt of the snap pass, used when the general search finds no partner. It looks in
// the snapped element alone and for its end points alone, so it does not depend on the drive
// object's strategy group. Null without a warning means that no single element is snapped or that
// it offers no fitting end point.
zorv::OwnerPtr<ITemporaryDimensionReference>
CreateReferenceWithSnappedElement(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                                  TemporaryDimensionProxyDriveObjectBase* pDriveObject,
                                  const zorv::Vector3d& point, const zorv::Vector3d& direction)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return nullptr;
    }
    if (pSelector == nullptr)
    {
        QUIL_WARN(L"pSelector为空");
        return nullptr;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return nullptr;
    }
    const zorv::IElement* pElement = GetSnappedElement(pCurrentView, pDriveObject->m_opSnap.get());
    if (pElement == nullptr)
    {
        return nullptr;
    }

    quil::ReferenceSelectionRequest request;
    request.pModelView = pCurrentView->GetModelView();
    request.driveCategory = pDriveObject->GetCategoryUid();
    request.point = point;
    request.direction = direction;
    request.sameDirectionOnly = false;
    // One level with one reference type, in place of the strategies that the drive object carries.
    request.strategyLevels = {{quil::TemporaryDimensionReferenceTypeNames::ElementEndPoint}};
    request.flags = 0;

    pSelector->SelectFromElement(request, pElement, false);
    return std::move(request.opResult);
}

// Adds one length dimension between the point now being placed and a partner found along the
// direction the snap suggests. It returns false without a warning when the snap gives no direction
// or no partner is found. The selector is not checked here because both search functions check it
// and answer null, which ends in false as well.
bool CreateReferenceDimensionBySnap(zorv::IUiView* pCurrentView,
                                    TemporaryDimensionReferenceSelector* pSelector,
                                    TemporaryDimensionProxyDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    zorv::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    if (pUiDoc == nullptr)
    {
        QUIL_WARN(L"pUiDoc为空");
        return false;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (pUiDoc->GetDbDocument() == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }

    zorv::Vector3d direction;
    if (!GetReferenceDirBySnap(pCurrentView, pDriveObject->m_opSnap.get(), direction))
    {
        return false;
    }
    // The last point is the one being placed. With one point the index is 0, and with no points it
    // would be -1, which is rejected before GetPoint is called.
    const int currentPointIndex = pDriveObject->GetPointCount() - 1;
    if (currentPointIndex < 0)
    {
        QUIL_WARN(L"currentPointIndex无效");
        return false;
    }
    const zorv::Vector3d currentPoint = pDriveObject->GetPoint(currentPointIndex);

    // The general search has priority, and the snapped element is tried just when it comes back
    // empty. Reversing the two would favour the snapped line's ends over what the strategies
    // prefer.
    zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef =
        SelectReferenceByDir(pCurrentView, pSelector, pDriveObject, currentPoint, direction, false);
    if (!opOtherRef)
    {
        opOtherRef =
            CreateReferenceWithSnappedElement(pCurrentView, pSelector, pDriveObject, currentPoint, direction);
        if (!opOtherRef)
        {
            return false;
        }
    }

    // The proxy reference carries the point's index, which ties this end of the dimension to the
    // point it measures. The other end is the partner, and no element id is given because nothing
    // has been created yet.
    quil::ITemporaryLengthDimension* pLengthDimension = quil::ITemporaryLengthDimension::Create(
        pModelView,
        quil::ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(currentPoint, direction),
                                                        currentPointIndex),
        std::move(opOtherRef), OnePixelWidth(pCurrentView), kReferenceDimension, zorv::ElementId::InvalidID,
        true);
    if (pLengthDimension == nullptr)
    {
        QUIL_WARN(L"pLengthDimension为空");
        return false;
    }
    pDriveObject->AddTemporaryDimension(pLengthDimension);
    return true;
}

// Measures from the insertion anchor of a point proxy to its target point, along the object's
// direction. It needs neither a selector nor a search, since both ends are known. The proxy must
// have m_bUseTargetPoint set, which the point creator checks before it calls this.
bool CreateReferenceDimensionByTargetPoint(zorv::IUiView* pCurrentView,
                                           TemporaryDimensionPointProxyDriveObject* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    if (!pDriveObject->m_bUseTargetPoint)
    {
        QUIL_WARN(L"状态异常");
        return false;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }

    zorv::Vector3d objectDir = pDriveObject->GetObjectDir(pModelView);
    objectDir.Normalize();
    const zorv::Vector3d targetPoint = pDriveObject->m_targetPoint;
    const zorv::Vector3d insertPoint = pDriveObject->GetPoint(0);
    const double width = pDriveObject->m_width;

    // The anchor: where the element is inserted.
    zorv::Vector3d anchor;
    // The insert type shifts the anchor by half the width along the object. With the insert point
    // at x = 100, direction (1,0,0) and width 40, type 0 gives 80, type 1 gives 100 and type 2
    // gives 120. The direction was normalised above, otherwise the shift would not be half the
    // width. An unknown type fails before anything is created.
    switch (pDriveObject->m_insertType)
    {
    case 0:
        anchor = insertPoint - (objectDir * width) / 2.0;
        break;
    case 1:
        anchor = insertPoint;
        break;
    case 2:
        anchor = insertPoint + (objectDir * width) / 2.0;
        break;
    default:
        QUIL_WARN(L"未知的插入类型");
        return false;
    }

    // The distance is judged between the points as projected for the view, while the dimension
    // itself is created from the original anchor and target.
    const zorv::Vector3d anchorOnView =
        quil::QuilTemporaryDimensionCommonUtils::GetProjectedPoint(anchor, pModelView);
    const zorv::Vector3d targetOnView =
        quil::QuilTemporaryDimensionCommonUtils::GetProjectedPoint(targetPoint, pModelView);
    zorv::Vector3d along;
    zorv::Vector3d across;
    zorv::Vector3dUtils::Decompose(anchorOnView - targetOnView, objectDir, along, across);
    // The anchor is level with the target along the object, so there is no length to show. This
    // counts as success, and an offset across the direction alone does not lead to a dimension.
    if (along.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        return true;
    }

    quil::ITemporaryLengthDimension* pLengthDimension = quil::ITemporaryLengthDimension::Create(
        pModelView, quil::ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(anchor, objectDir), 0),
        quil::ITemporaryDimensionDirectionReference::Create(zorv::Coordinate3d(targetPoint, objectDir)),
        OnePixelWidth(pCurrentView), kReferenceDimension, zorv::ElementId::InvalidID, true);
    if (pLengthDimension == nullptr)
    {
        QUIL_WARN(L"pLengthDimension为空");
        return false;
    }

    zorv::Vector3d offsetAlong;
    zorv::Vector3d offsetAcross;
    zorv::Vector3dUtils::Decompose(targetPoint - anchor, objectDir, offsetAlong, offsetAcross);
    // Just the sign of the offset matters for the side, so its length is removed before the cross
    // product.
    offsetAlong.Normalize();
    zorv::Vector3d sideDir = offsetAlong.Cross(pDriveObject->m_yDirection);
    sideDir.Normalize();
    // Say the offset points along (1,0,0), m_yDirection is (0,1,0) and the view looks along
    // (0,0,-1). The cross product is (0,0,1), the dot product with the reversed view direction is
    // 1, and side becomes 1. A target on the opposite side of the anchor gives -1 and side 2. A
    // value within the tolerance of zero, as when the object is seen edge-on, keeps 0.
    const double sideValue = sideDir.Dot(-pModelView->GetViewDirection());
    int side = 0;
    if (zorv::MathUtils::IsLessThan(sideValue, 0.0, zorv::Constants::DOUBLE_EPS))
    {
        side = 2;
    }
    else if (zorv::MathUtils::IsGreaterThan(sideValue, 0.0, zorv::Constants::DOUBLE_EPS))
    {
        side = 1;
    }
    pLengthDimension->SetSide(side);

    pDriveObject->AddTemporaryDimension(pLengthDimension);
    return true;
}

// The ids that steer the increment snap: all listed dimensions, or the first listed one alone.
enum class SteeringIds
{
    All,
    FirstEntry
};

// Measures the first pass, moves point 0 by the increment snap, and builds the dimensions again. Without the
// increment snap, or without a first dimension to steer by, the first pass's result stands.
bool RerunWithIncrementSnap(zorv::IUiView* pCurrentView, TemporaryDimensionDriveObjectBase* pDriveObject,
                            TemporaryDimensionProxyDriveObjectBase* pProxy, SteeringIds steering,
                            bool firstResult, const std::function<bool()>& createPass)
{
    using quil::TemporaryDimensionInteractionInternalUtils;
    // Asked of the proxy's current snap. Without this kind of snap the dimensions of the first
    // pass stay as they are.
    if (!TemporaryDimensionInteractionInternalUtils::IsAjustByTemporaryDimensionIncrementSnap(
            pProxy->m_opSnap.get()))
    {
        return firstResult;
    }

    std::vector<zorv::ElementId> ids;
    if (steering == SteeringIds::All)
    {
        ids = TemporaryDimensionInteractionInternalUtils::GetAllTemporaryDimensionIds(pDriveObject);
    }
    else
    {
        const std::vector<quil::ITemporaryDimension*> dimensions = pDriveObject->GetTemporaryDimensions();
        // An empty list is normal after a first pass that found nothing to measure. There is then
        // no dimension to steer by, so neither the point nor the dimensions are touched.
        if (dimensions.empty() || dimensions.front() == nullptr)
        {
            return firstResult;
        }
        ids.push_back(dimensions.front()->GetElementId());
    }

    // The adjusted point must be computed before the dimensions are cleared, because the ids name
    // the dimensions of the first pass. Then the list is emptied, so that the second pass does not
    // add to the first, and the point is moved before createPass reads it.
    const zorv::Vector3d point = pProxy->GetPoint(0);
    const zorv::Vector3d adjusted =
        TemporaryDimensionInteractionInternalUtils::GetPointAjustedByTemporaryDimensionIncrementSnap(
            pCurrentView, point, pDriveObject, ids);
    pDriveObject->ClearTemporaryDimensions();
    pProxy->UpdatePoint(0, adjusted, pProxy->m_opSnap.get());
    // The result of the second pass replaces that of the first, so a failure here is reported even
    // if the first pass succeeded. The first pass's dimensions are gone by then.
    return createPass();
}

} // namespace

namespace quil
{

// Chooses one way to find the reference, in a fixed order: the snap, then the target point, then
// the host, and last the category search. The first condition that holds decides, and a failure
// does not fall through to the next way. A proxy that is created by snap therefore never reaches
// the host or category search here.
bool TemporaryDimensionPointCreator::CreateReferenceDimension(zorv::IUiView* pCurrentView,
                                                              TemporaryDimensionReferenceSelector* pSelector,
                                                              TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }

    TemporaryDimensionProxyDriveObjectBase* pProxy =
        zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject);
    if (pProxy != nullptr && pProxy->NeedCreateBySnap())
    {
        return CreateReferenceDimensionBySnap(pCurrentView, pSelector, pProxy);
    }

    TemporaryDimensionPointProxyDriveObject* pPointProxy =
        zorv::Query<TemporaryDimensionPointProxyDriveObject>(pDriveObject);
    if (pPointProxy != nullptr && pPointProxy->m_bUseTargetPoint)
    {
        // The pass is kept as a callable because it may have to run twice, before and after the
        // point is moved. It captures by reference and is called within this function alone, while
        // those locals still exist.
        auto byTargetPoint = [&]()
        { return CreateReferenceDimensionByTargetPoint(pCurrentView, pPointProxy); };
        const bool firstResult = byTargetPoint();
        return RerunWithIncrementSnap(pCurrentView, pDriveObject, pPointProxy, SteeringIds::FirstEntry,
                                      firstResult, byTargetPoint);
    }

    if (pDriveObject->IsOnHost())
    {
        auto byHost = [&]() { return CreateReferenceDimensionByHost(pCurrentView, pSelector, pDriveObject); };
        const bool firstResult = byHost();
        // The increment snap moves a point that is being placed. An object that is not a point
        // proxy has no such point, so its first result is final.
        if (pPointProxy == nullptr)
        {
            return firstResult;
        }
        return RerunWithIncrementSnap(pCurrentView, pDriveObject, pPointProxy, SteeringIds::FirstEntry,
                                      firstResult, byHost);
    }

    auto byCategory = [&]()
    { return CreateReferenceDimensionByCategory(pCurrentView, pSelector, pDriveObject); };
    // Unlike in the linear and arc creators, a failed category pass is reported to the caller and
    // stops before the increment snap is considered.
    if (!byCategory())
    {
        QUIL_WARN(L"创建临时尺寸失败");
        return false;
    }
    if (pPointProxy == nullptr)
    {
        return true;
    }
    // The category pass can add several dimensions, one per reference, so all of them steer the
    // snap here. The target-point and host passes use the first alone.
    return RerunWithIncrementSnap(pCurrentView, pDriveObject, pPointProxy, SteeringIds::All, true,
                                  byCategory);
}

// A point has no extent of its own to measure, so there is nothing to create and the answer is
// success.
bool TemporaryDimensionPointCreator::CreateSelfDimension(zorv::IUiView*, TemporaryDimensionReferenceSelector*,
                                                         TemporaryDimensionDriveObjectBase*)
{
    return true;
}

// Tries the snap or the category search and ignores how it went: a line without a reference
// dimension is still usable, so false is kept for a missing view or drive object. A proxy in its
// snap phase also gets the second pass with the increment snap, steered by all its dimensions.
bool TemporaryDimensionLinearCreator::CreateReferenceDimension(
    zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
    TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }

    TemporaryDimensionProxyDriveObjectBase* pProxy =
        zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject);
    if (pProxy != nullptr && pProxy->NeedCreateBySnap())
    {
        auto bySnap = [&]() { return CreateReferenceDimensionBySnap(pCurrentView, pSelector, pProxy); };
        const bool firstResult = bySnap();
        RerunWithIncrementSnap(pCurrentView, pDriveObject, pProxy, SteeringIds::All, firstResult, bySnap);
    }
    else
    {
        CreateReferenceDimensionByCategory(pCurrentView, pSelector, pDriveObject);
    }
    return true;
}

bool TemporaryDimensionLinearCreator::CreateSelfDimension(zorv::IUiView* pCurrentView,
                                                          TemporaryDimensionReferenceSelector* pSelector,
                                                          TemporaryDimensionDriveObjectBase* pDriveObject)
{
    return CreateSelfDimensionAsLinear(pCurrentView, pSelector, pDriveObject);
}

// Makes the same choice between snap and category as the linear creator, and likewise ignores the
// result. The difference is that the increment snap does not lead to a second pass here.
bool TemporaryDimensionArcCreator::CreateReferenceDimension(zorv::IUiView* pCurrentView,
                                                            TemporaryDimensionReferenceSelector* pSelector,
                                                            TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }

    TemporaryDimensionProxyDriveObjectBase* pProxy =
        zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject);
    if (pProxy != nullptr && pProxy->NeedCreateBySnap())
    {
        CreateReferenceDimensionBySnap(pCurrentView, pSelector, pProxy);
    }
    else
    {
        CreateReferenceDimensionByCategory(pCurrentView, pSelector, pDriveObject);
    }
    return true;
}

// Picks the self dimensions that suit how far the arc has been drawn. A proxy with two points is
// measured like a line, and one with three as an arc. For a proxy the result of that step is
// passed on, while for a selected element it is dropped and the answer is true.
bool TemporaryDimensionArcCreator::CreateSelfDimension(zorv::IUiView* pCurrentView,
                                                       TemporaryDimensionReferenceSelector* pSelector,
                                                       TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pDriveObject == nullptr)
    {
        // Warned and answered by the own-dimension function.
        return CreateSelfDimensionAsArc(pCurrentView, pSelector, pDriveObject);
    }
    // Other element types have no arc to measure, and this is not treated as an error.
    if (pDriveObject->m_elementType != 2)
    {
        return true;
    }
    if (TemporaryDimensionProxyDriveObjectBase* pProxy =
            zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject))
    {
        switch (pProxy->GetPointCount())
        {
        case 2:
            // Measured as its chord until the third point exists.
            return CreateSelfDimensionAsLinear(pCurrentView, pSelector, pDriveObject);
        case 3:
            return CreateSelfDimensionAsArc(pCurrentView, pSelector, pDriveObject);
        // With one point, for example, there is neither a chord nor an arc. It is warned about but
        // does not fail the caller.
        default:
            QUIL_WARN(L"异常状态");
            return true;
        }
    }
    CreateSelfDimensionAsArc(pCurrentView, pSelector, pDriveObject);
    return true;
}

// Rectangles get no temporary dimensions from this creator. Both methods answer true so that a
// caller can treat all creators alike.
bool TemporaryDimensionRectCreator::CreateReferenceDimension(zorv::IUiView*,
                                                             TemporaryDimensionReferenceSelector*,
                                                             TemporaryDimensionDriveObjectBase*)
{
    return true;
}

bool TemporaryDimensionRectCreator::CreateSelfDimension(zorv::IUiView*, TemporaryDimensionReferenceSelector*,
                                                        TemporaryDimensionDriveObjectBase*)
{
    return true;
}

// Maps the element type to its creator and gives the caller ownership. The type -1 stands for no
// creator and returns null silently, while an unknown type returns null with a warning. Callers
// must check for null in both cases.
zorv::OwnerPtr<ITemporaryDimensionCreator> TemporaryDimensionCreatorFactory::Create(int elementType)
{
    switch (elementType)
    {
    case -1:
        return nullptr;
    case 0:
        return zorv::OwnerPtr<ITemporaryDimensionCreator>(new TemporaryDimensionPointCreator());
    case 1:
        return zorv::OwnerPtr<ITemporaryDimensionCreator>(new TemporaryDimensionLinearCreator());
    case 2:
        return zorv::OwnerPtr<ITemporaryDimensionCreator>(new TemporaryDimensionArcCreator());
    case 3:
        return zorv::OwnerPtr<ITemporaryDimensionCreator>(new TemporaryDimensionRectCreator());
    default:
        QUIL_WARN(L"异常类型");
        return nullptr;
    }
}

// Measures an object of exactly two points by its length and its angle. Both are created from the
// line's direction in the work plane, and the length then takes its side from the angle's text so
// that the two fit together. Either creation can return null, and a missing angle just changes how
// the side is chosen.
bool ITemporaryDimensionCreator::CreateSelfDimensionAsLinear(zorv::IUiView* pCurrentView,
                                                             TemporaryDimensionReferenceSelector*,
                                                             TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    if (pDriveObject->GetPointCount() != 2)
    {
        QUIL_WARN(L"参考点个数异常");
        return false;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    zorv::OwnerPtr<zorv::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    if (!opWorkPlane)
    {
        QUIL_WARN(L"opWorkPlane为空");
        return false;
    }

    const zorv::Vector3d startPoint = pDriveObject->GetPoint(0);
    const zorv::Vector3d endPoint = pDriveObject->GetPoint(1);
    zorv::Vector2d uv;
    zorv::Vector3d startOnPlane;
    zorv::Vector3d endOnPlane;
    // The direction is taken from the projected points, so a height difference between the two
    // ends does not tilt it out of the work plane.
    if (!zorv::AlgorithmProject::Project(startPoint, opWorkPlane.get(), uv, startOnPlane))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    if (!zorv::AlgorithmProject::Project(endPoint, opWorkPlane.get(), uv, endOnPlane))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    // Only projections that coincide exactly give nothing to measure.
    if (startOnPlane == endOnPlane)
    {
        return true;
    }
    // The equality test above has already sent coinciding points away, so the vector normalised
    // here is not exactly zero.
    const zorv::Vector3d lineDir = (endOnPlane - startOnPlane).GetNormalized();

    ITemporaryLengthDimension* pLengthDimension =
        TemporaryDimensionCreatorUtils::CreateLengthDimensionForLinear(pCurrentView, pDriveObject, lineDir);
    // Created before the side of the length is set, because the position of the angle's text
    // decides that side.
    ITemporaryArcDimension* pArcDimension =
        TemporaryDimensionCreatorUtils::CreateArcDimensionForLinear(pCurrentView, pDriveObject, lineDir);

    if (pLengthDimension != nullptr)
    {
        int side = 0;
        if (pArcDimension != nullptr)
        {
            // The side where the angle's text lies, seen along the line.
            const zorv::Coordinate3d textFrame = pArcDimension->GetTextCoordinate();
            // With the start at the origin, the line along (1,0,0) and the text at (3,4,0), toText
            // is (0.6,0.8,0) and the cross product is (0,0,0.8). Against a text Z axis of (0,0,1)
            // the value is 0.8, so side is 1. Text at (3,-4,0) gives -0.8 and side 2, and text
            // exactly on the line gives 2 as well.
            const zorv::Vector3d toText = (textFrame.GetOrigin() - startPoint).GetNormalized();
            side = zorv::MathUtils::IsGreaterThan(lineDir.Cross(toText).Dot(textFrame.GetZ()), 0.0,
                                                  zorv::Constants::DOUBLE_EPS)
                       ? 1
                       : 2;
        }
        else
        {
            const zorv::Vector3d right = pModelView->GetRightDirection();
            const zorv::Vector3d up = pModelView->GetUpDirection();
            // Without an angle the view's axes decide. A line pointing right or up gets side 2,
            // and the same line drawn from its other end gets 1, so the dimension stays on the
            // same side of the screen whichever end came first. An oblique line matches neither
            // axis and keeps 0.
            if (zorv::Vector3dUtils::IsParallel(lineDir, right, zorv::Constants::DOUBLE_EPS))
            {
                side = zorv::MathUtils::IsGreaterThan(lineDir.Dot(right), 0.0, zorv::Constants::DOUBLE_EPS)
                           ? 2
                           : 1;
            }
            else if (zorv::Vector3dUtils::IsParallel(lineDir, up, zorv::Constants::DOUBLE_EPS))
            {
                side =
                    zorv::MathUtils::IsGreaterThan(lineDir.Dot(up), 0.0, zorv::Constants::DOUBLE_EPS) ? 2 : 1;
            }
        }
        pLengthDimension->SetSide(side);
    }

    pDriveObject->AddTemporaryDimension(pLengthDimension);
    pDriveObject->AddTemporaryDimension(pArcDimension);
    return true;
}

// Adds two dimensions for an arc of exactly three points, one over the arc itself and one for its
// radius. The points are fetched through the drive object's getters and not by index, because the
// kinds of arc store different points in a different order. A proxy gets references to plain
// coordinates, and a selected element gets references tied to its position.
bool ITemporaryDimensionCreator::CreateSelfDimensionAsArc(zorv::IUiView* pCurrentView,
                                                          TemporaryDimensionReferenceSelector*,
                                                          TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (pDriveObject == nullptr)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    if (pCurrentView == nullptr)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (pModelView == nullptr)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    // Three stored points are required before the getters are called, since the on-arc getter of
    // the arc proxies refuses any other number.
    if (pDriveObject->GetPointCount() != 3)
    {
        QUIL_WARN(L"参考点个数异常");
        return false;
    }

    zorv::Vector3d startPoint;
    zorv::Vector3d endPoint;
    zorv::Vector3d onArcPoint;
    if (!pDriveObject->GetStartPoint(startPoint))
    {
        QUIL_WARN(L"获取起点失败");
        return false;
    }
    if (!pDriveObject->GetEndPoint(endPoint))
    {
        QUIL_WARN(L"获取终点失败");
        return false;
    }
    if (!pDriveObject->GetOnArcPoint(onArcPoint))
    {
        QUIL_WARN(L"获取弧上点失败");
        return false;
    }
    // With start and end together there is no chord, and three points no longer settle one arc.
    // Nothing is created and the answer is success.
    if (zorv::Vector3dUtils::IsEqual(startPoint, endPoint, zorv::Constants::DOUBLE_EPS))
    {
        return true;
    }

    // The order is up cross right, which is the reverse of right cross up. With up (0,1,0) and
    // right (1,0,0) the normal is (0,0,-1). All proxy references below and the selected arc's
    // centre share this axis, so they must keep the same order.
    const zorv::Vector3d normal = pModelView->GetUpDirection().Cross(pModelView->GetRightDirection());
    const double width = OnePixelWidth(pCurrentView);

    const bool isProxy = zorv::Query<TemporaryDimensionProxyDriveObjectBase>(pDriveObject) != nullptr;
    // The proxy check comes first, so pSelected is null for any proxy. An object that is neither
    // leaves all the references below empty.
    TemporaryDimensionSelectedDriveObject* pSelected =
        isProxy ? nullptr : zorv::Query<TemporaryDimensionSelectedDriveObject>(pDriveObject);

    // The arc over its start, end and on-arc points.
    zorv::OwnerPtr<ITemporaryDimensionReference> opStartRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> opEndRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> opOnArcRef;
    if (isProxy)
    {
        // The indices follow the order start, end, on-arc, the same order in which the references
        // are passed to the dimension.
        opStartRef = ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(startPoint, normal), 0);
        opEndRef = ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(endPoint, normal), 1);
        opOnArcRef = ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(onArcPoint, normal), 2);
    }
    else if (pSelected != nullptr)
    {
        const zorv::IElement* pElement = pSelected->m_pElement.Get();
        // The last argument is the place along the element's position: 0.0 for the start, 1.0 for
        // the end and 0.5 for the middle. The middle serves as the on-arc point because it is
        // clear of both ends.
        opStartRef = ITemporaryDimensionPositioningReference::Create(pElement, 2, 0.0);
        opEndRef = ITemporaryDimensionPositioningReference::Create(pElement, 2, 1.0);
        opOnArcRef = ITemporaryDimensionPositioningReference::Create(pElement, 2, 0.5);
    }
    ITemporaryArcBy3PtsDimension* pArcBy3PtsDimension = ITemporaryArcBy3PtsDimension::Create(
        pModelView, std::move(opStartRef), std::move(opEndRef), std::move(opOnArcRef), width);
    pDriveObject->AddTemporaryDimension(pArcBy3PtsDimension);

    zorv::ElementId elementId = zorv::ElementId::InvalidID;
    const zorv::IElement* pElement = nullptr;
    if (pSelected != nullptr)
    {
        pElement = pSelected->m_pElement.Get();
        if (pElement == nullptr)
        {
            QUIL_WARN(L"pTargetElement为空");
            return false;
        }
        elementId = pElement->GetElementId();
        // A selected element exists and can be driven by the dimension, so the dimension is told
        // which one. For a proxy there is no element yet and both settings are left alone.
        if (pArcBy3PtsDimension != nullptr)
        {
            pArcBy3PtsDimension->SetDrivenElementId(elementId);
            pArcBy3PtsDimension->SetDrivedType(1);
        }
    }

    // The arc is rebuilt from the three points because the centre is needed for the radius. If
    // that fails the result is false, although the arc dimension has already been added above.
    zorv::OwnerPtr<zorv::IArc3d> opArc = zorv::IArc3d::Create(startPoint, endPoint, onArcPoint);
    if (!opArc)
    {
        QUIL_WARN(L"生成圆弧失败");
        return false;
    }
    const zorv::Vector3d center = opArc->GetCenter();
    const zorv::Vector3d quarterPoint =
        opArc->GetPoint((opArc->GetEndParameter() - opArc->GetStartParameter()) * 0.25);

    // The radius from a quarter along the arc to its centre.
    zorv::OwnerPtr<ITemporaryDimensionReference> opArcPointRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> opCenterRef;
    if (isProxy)
    {
        // The indices start again at 0 here: they number the two ends of the radius, the point on
        // the arc and the centre, and not the arc's three points.
        opArcPointRef =
            ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(quarterPoint, normal), 0);
        opCenterRef = ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(center, normal), 1);
    }
    else if (pSelected != nullptr)
    {
        opArcPointRef = ITemporaryDimensionPositioningReference::Create(pElement, 4, 0.0);
        // The factor belongs to the positioning kind of reference, so the general reference is
        // queried for that kind first. At 0.25 the radius meets the arc away from its start, its
        // end and its middle, which the arc dimension already uses.
        if (ITemporaryDimensionPositioningReference* pPositioningRef =
                zorv::Query<ITemporaryDimensionPositioningReference>(opArcPointRef.get()))
        {
            pPositioningRef->SetFactor(0.25);
        }
        // The centre is not a place along the element's position, so it is given as a fixed frame
        // computed from the arc and not as a fraction of the element.
        opCenterRef = ITemporaryDimensionDirectionReference::Create(zorv::Coordinate3d(center, normal));
    }
    ITemporaryRadiusDimension* pRadiusDimension = ITemporaryRadiusDimension::Create(
        pModelView, std::move(opArcPointRef), std::move(opCenterRef), width);
    pDriveObject->AddTemporaryDimension(pRadiusDimension);

    // The element id was read above, where a lost element has already ended the function, so it
    // belongs to an existing element here.
    if (pSelected != nullptr && pRadiusDimension != nullptr)
    {
        pRadiusDimension->SetDrivenElementId(elementId);
        pRadiusDimension->SetDrivedType(1);
    }
    return true;
}

} // namespace quil
