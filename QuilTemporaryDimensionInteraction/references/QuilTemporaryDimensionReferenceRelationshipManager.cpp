/*
 * Remembers which references the user moved dimension ends onto and puts them back when the same
 * dimension is built again. AddOriginReferenceRelationship appends a record for the original pair,
 * AddModifiedReferenceRelationship finds that record and stores the moved end, and
 * GetModifiedRlationship swaps the caller's pair for copies of the remembered one. The methods
 * share m_relations and identify a record by document, element, view and direction, taken from the
 * current model view. A modification without an earlier origin record is not kept. ClearCache and
 * the document event handler remove records that no longer apply.
 */
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"

#include "QuilTemporaryDimensionInteractionDebug.h"

#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/Ui.h"

using namespace quil;

namespace
{

// Owns the single instance, from the first Get() until static destruction.
zorv::OwnerPtr<TemporaryDimensionReferenceRelationshipManager> s_opRelationshipManager;

zorv::IDocument* GetDocumentByRuntimeId(int runtimeId)
{
    zorv::IDocumentManager* pDocumentManager = zorv::IDocumentManager::Get();
    return pDocumentManager ? pDocumentManager->GetDocumentByRuntimeId(runtimeId) : nullptr;
}

zorv::IDocumentEvent* GetDocumentEventSource()
{
    zorv::IDocumentManager* pDocumentManager = zorv::IDocumentManager::Get();
    return pDocumentManager ? pDocumentManager->GetDocumentEvent() : nullptr;
}

// Walks from the view manager through the current UI view to its model view. Each missing link is
// logged and gives null, which callers must expect.
zorv::IModelView* GetCurrentModelView()
{
    zorv::IUiDocumentViewManager* pUiDocumentViewManager = zorv::IUiDocumentViewManager::Get();
    if (!pUiDocumentViewManager)
    {
        QUIL_WARN(L"pUiDocumentViewManager为什么会无效");
        return nullptr;
    }
    zorv::IUiView* pUiView = pUiDocumentViewManager->GetCurrentUiView();
    if (!pUiView)
    {
        QUIL_WARN(L"pUiView为什么会无效");
        return nullptr;
    }
    zorv::IModelView* pModelView = pUiView->GetModelView();
    if (!pModelView)
    {
        QUIL_WARN(L"pUiView为什么会无效");
        return nullptr;
    }
    return pModelView;
}

// Fills the three keys in the order view, document, element and stops at the first failure without
// telling the caller. Callers therefore start from -1 and InvalidID, so that a key not reached
// stays recognisably invalid.
void GetDocumentAndElementAndModelViewIds(const ITemporaryDimensionReference* pTargetRef, int& documentId,
                                          zorv::ElementId& elementId, zorv::ElementId& modelViewId)
{
    if (!pTargetRef)
    {
        QUIL_WARN(L"pTargetRef无效");
        return;
    }
    const zorv::IModelView* pModelView = GetCurrentModelView();
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView无效");
        return;
    }
    // Written before it is checked, so a later failure can leave a view id next to an untouched
    // document id and element id.
    modelViewId = pModelView->GetElementId();
    if (modelViewId.AsInt64() < 0)
    {
        QUIL_WARN(L"modelViewId无效");
        return;
    }
    const zorv::IDocument* pDoc = pModelView->GetDocument();
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc无效");
        return;
    }
    documentId = pDoc->GetRuntimeId();
    if (documentId < 0)
    {
        QUIL_WARN(L"documentId无效");
        return;
    }
    elementId = pTargetRef->GetElementId();
    if (elementId.AsInt64() < 0)
    {
        QUIL_WARN(L"elementIdId无效");
        return;
    }
}

// Computes the vector from the target end to the other end, measured along the target's Z axis.
// After an early failure the caller's vector is unchanged; after the last step it has been
// overwritten even when the result is false.
bool GetDimensionDirection(const ITemporaryDimensionReference* pTargetRef,
                           const ITemporaryDimensionReference* pOtherRef, zorv::Vector3d& direction)
{
    if (!pTargetRef)
    {
        QUIL_WARN(L"pTargetRef为空");
        return false;
    }
    if (!pOtherRef)
    {
        QUIL_WARN(L"pOtherRef为空");
        return false;
    }
    const zorv::IModelView* pModelView = GetCurrentModelView();
    if (!pModelView)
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
    const zorv::Coordinate3d targetFrame = pTargetRef->GetCoordinate(pModelView);
    const zorv::Coordinate3d otherFrame = pOtherRef->GetCoordinate(pModelView);
    // The distance is measured along one shared normal, so two references whose Z axes differ in
    // direction have no usable length.
    if (!zorv::Vector3dUtils::IsParallel(targetFrame.GetZ(), otherFrame.GetZ(), zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"标注参照方向错误");
        return false;
    }
    // The two calls serve as a test that both origins project onto the work plane. The second call
    // overwrites the results of the first, and the calculation below uses the original,
    // unprojected origins.
    zorv::Vector2d uv;
    zorv::Vector3d projected;
    if (!zorv::AlgorithmProject::Project(otherFrame.GetOrigin(), opWorkPlane.get(), uv, projected) ||
        !zorv::AlgorithmProject::Project(targetFrame.GetOrigin(), opWorkPlane.get(), uv, projected))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    const zorv::Vector3d delta = targetFrame.GetOrigin() - otherFrame.GetOrigin();
    zorv::Vector3d along;
    zorv::Vector3d across;
    zorv::Vector3dUtils::Decompose(delta, targetFrame.GetZ(), along, across);
    // The minus sign turns the vector so that it points from target to other. With the target at
    // (0,0,0), its Z axis (1,0,0) and the other at (5,2,0), delta is (-5,-2,0), the part along Z
    // is (-5,0,0) and the direction becomes (5,0,0).
    direction = -along;
    // Two references in the same plane end here: a delta of (0,4,0) with Z axis (1,0,0) has no
    // part along Z, so there is no direction.
    return !direction.IsZero(zorv::Constants::DOUBLE_EPS);
}

// Finds the dimension that the modified reference belongs to and clones its two current
// references. There is no return value: the caller must test both pointers, since a failure
// halfway can leave the target set and the other empty. pModifiedRef must not be null, as it is
// used without a check.
void GetTargetAndOtherRef(const ITemporaryDimensionReference* pModifiedRef,
                          zorv::OwnerPtr<ITemporaryDimensionReference>& opTargetRef,
                          zorv::OwnerPtr<ITemporaryDimensionReference>& opOtherRef, bool& sameDirectionOnly)
{
    const zorv::ElementId dimensionId = pModifiedRef->GetDimensionId();
    if (dimensionId.AsInt64() < 0)
    {
        QUIL_WARN(L"临时尺寸无效");
        return;
    }
    const zorv::IModelView* pModelView = GetCurrentModelView();
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return;
    }
    const zorv::IDocument* pDoc = pModelView->GetDocument();
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return;
    }
    const zorv::IElement* pTemDimension = pDoc->GetElement(dimensionId);
    if (!pTemDimension)
    {
        QUIL_WARN(L"temDimension为空");
        return;
    }
    // The dimension is not the element itself but an object attached to it, so it takes two
    // queries to reach it.
    const zorv::IGenericElement* pGenericElement = zorv::Query<zorv::IGenericElement>(pTemDimension);
    if (!pGenericElement)
    {
        QUIL_WARN(L"pGenericElement为空");
        return;
    }
    const ITemporaryLengthDimension* pTemLengthDimension =
        zorv::Query<TemporaryLengthDimension>(pGenericElement->GetAttachedObject());
    if (!pTemLengthDimension)
    {
        QUIL_WARN(L"应该可以转换为pTemLengthDimension");
        return;
    }
    sameDirectionOnly = pTemLengthDimension->IsSameDirectionOnly();

    const ITemporaryDimensionReference* pTargetRef = pTemLengthDimension->GetTargetReference();
    if (!pTargetRef)
    {
        QUIL_WARN(L"opTargetRef为空");
        return;
    }
    // The dimension keeps its own references; the clones can be handed to a record that outlives
    // it.
    opTargetRef = pTargetRef->Clone();
    if (!opTargetRef)
    {
        QUIL_WARN(L"opTargetRef为空");
        return;
    }
    const ITemporaryDimensionReference* pOtherRef = pTemLengthDimension->GetOtherReference();
    if (!pOtherRef)
    {
        QUIL_WARN(L"pOtherRef为空");
        return;
    }
    opOtherRef = pOtherRef->Clone();
    if (!opOtherRef)
    {
        QUIL_WARN(L"opOtherRef为空");
        return;
    }
}

// Decides whether a record describes the given dimension. Parallel directions are enough unless
// sameDirectionOnly asks for the same sense too: (5,0,0) against a stored (-3,0,0) has the dot
// product -15, so it matches with the flag off and fails with it on.
bool Matches(const TemporaryDimensionReferenceRelation& relation, int documentId,
             const zorv::ElementId& elementId, const zorv::ElementId& modelViewId,
             const zorv::Vector3d& direction, bool sameDirectionOnly)
{
    return relation.m_documentId == documentId && relation.m_elementId == elementId &&
           relation.m_modelViewId == modelViewId &&
           zorv::Vector3dUtils::IsParallel(direction, relation.m_refDirection, zorv::Constants::DOUBLE_EPS) &&
           (direction.Dot(relation.m_refDirection) > 0.0 || !sameDirectionOnly);
}

// A record that holds just its original pair counts as unmodified: FindByIds does not count it and
// ClearCache drops it.
bool IsModified(const TemporaryDimensionReferenceRelation& relation)
{
    return relation.GetModifiedSelfReference() || relation.GetModifiedOtherReference();
}

// Uses the view stored in the record, not the current one, so ClearCache can judge records made in
// other views.
zorv::IModelView* GetModelViewByRelation(const TemporaryDimensionReferenceRelation& relation)
{
    zorv::IDocument* pDoc = GetDocumentByRuntimeId(relation.m_documentId);
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return nullptr;
    }
    zorv::IElement* pElement = pDoc->GetElement(relation.GetModelViewId());
    if (!pElement)
    {
        QUIL_WARN(L"pElement为空");
        return nullptr;
    }
    zorv::IModelView* pModelView = zorv::Query<zorv::IModelView>(pElement);
    if (!pModelView)
    {
        QUIL_WARN(L"转换失败");
        return nullptr;
    }
    return pModelView;
}

// Looks at the original self reference and, when there is one, at the replacement of the other
// end. A missing document or self reference gives false, meaning not known to be deleted; in
// ClearCache, ValidRelation has already turned away records whose document is gone.
bool IsElementDeleted(const TemporaryDimensionReferenceRelation& relation)
{
    const zorv::IDocument* pDoc = GetDocumentByRuntimeId(relation.m_documentId);
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    const ITemporaryDimensionReference* pTargetRef = relation.GetSelfReference();
    if (!pTargetRef)
    {
        QUIL_WARN(L"pTargetRef为空");
        return false;
    }
    if (!pDoc->GetElement(pTargetRef->GetElementId()))
    {
        return true;
    }
    if (const ITemporaryDimensionReference* pModifiedOtherRef = relation.GetModifiedOtherReference())
    {
        return pDoc->GetElement(pModifiedOtherRef->GetElementId()) == nullptr;
    }
    return false;
}

// Compares the present Z axes with the direction stored in the record. If that is (5,0,0) and the
// self reference now has the Z axis (0,1,0), its element was turned and the remembered length no
// longer has a meaning. The other end is tested only through its replacement.
bool IsElementRotate(const TemporaryDimensionReferenceRelation& relation)
{
    const zorv::IModelView* pModelView = GetModelViewByRelation(relation);
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView无效");
        return false;
    }
    const ITemporaryDimensionReference* pSelfRef = relation.GetSelfReference();
    if (!pSelfRef)
    {
        QUIL_WARN(L"pSelfRef为空");
        return false;
    }
    if (!zorv::Vector3dUtils::IsParallel(pSelfRef->GetCoordinate(pModelView).GetZ(), relation.m_refDirection,
                                         zorv::Constants::DOUBLE_EPS))
    {
        return true;
    }
    if (const ITemporaryDimensionReference* pModifiedOtherRef = relation.GetModifiedOtherReference())
    {
        return !zorv::Vector3dUtils::IsParallel(pModifiedOtherRef->GetCoordinate(pModelView).GetZ(),
                                                relation.m_refDirection, zorv::Constants::DOUBLE_EPS);
    }
    return false;
}

// Tells whether the ends have swapped sides since the direction was stored, using for each end its
// replacement if present and its original otherwise.
bool IsElementMoveReverse(const TemporaryDimensionReferenceRelation& relation)
{
    const zorv::IModelView* pModelView = GetModelViewByRelation(relation);
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView无效");
        return false;
    }
    const ITemporaryDimensionReference* pSelfRef = relation.GetModifiedSelfReference()
                                                       ? relation.GetModifiedSelfReference()
                                                       : relation.GetSelfReference();
    if (!pSelfRef)
    {
        QUIL_WARN(L"pSelfRef为空");
        return false;
    }
    const ITemporaryDimensionReference* pOtherRef = relation.GetModifiedOtherReference()
                                                        ? relation.GetModifiedOtherReference()
                                                        : relation.GetOtherReference();
    if (!pOtherRef)
    {
        QUIL_WARN(L"pOtherRef为空");
        return false;
    }
    // With a zero direction the dot product below would be 0 and the record would be reported as
    // reversed.
    if (relation.m_refDirection.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"direction is zero vector");
        return false;
    }
    const zorv::Vector3d delta =
        pOtherRef->GetCoordinate(pModelView).GetOrigin() - pSelfRef->GetCoordinate(pModelView).GetOrigin();
    // With a stored direction of (5,0,0), the self end at x=0 and the other end now at x=-3, the
    // dot product is -15, so the order is reversed. Zero counts as reversed too, because the ends
    // then have no distance along the direction.
    return delta.Dot(relation.m_refDirection) <= 0.0;
}

// False also covers a missing document or reference, so the caller still has to check the original
// reference for null before using it.
bool IsOriginRefDeleted(const TemporaryDimensionReferenceRelation& relation)
{
    const zorv::IDocument* pDoc = GetDocumentByRuntimeId(relation.m_documentId);
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    const ITemporaryDimensionReference* pOtherRef = relation.GetOtherReference();
    if (!pOtherRef)
    {
        QUIL_WARN(L"pOtherRef为空");
        return false;
    }
    return pDoc->GetElement(pOtherRef->GetElementId()) == nullptr;
}

// The plane through the frame's origin with the frame's Z axis as normal, unbounded.
zorv::OwnerPtr<zorv::IPlane> CreateOriginPlane(const zorv::Coordinate3d& frame)
{
    const zorv::Intervald unbounded(zorv::Constants::MATH_NEGINFINITY, zorv::Constants::MATH_INFINITY);
    return zorv::IPlane::Create(frame.GetOrigin(), frame.GetZ(), unbounded, unbounded);
}

// The distance of the point from its projection onto the plane; the projection's own answer is not asked.
double DistanceToPlane(const zorv::Vector3d& point, const zorv::IPlane* pPlane)
{
    zorv::Vector2d uv;
    zorv::Vector3d projected;
    zorv::AlgorithmProject::Project(point, pPlane, uv, projected);
    return zorv::Vector3dUtils::Distance(projected, point);
}

} // namespace

namespace quil
{

// The first call creates the instance, and with it the registration for document events.
TemporaryDimensionReferenceRelationshipManager* TemporaryDimensionReferenceRelationshipManager::Get()
{
    if (!s_opRelationshipManager)
    {
        s_opRelationshipManager = zorv::MakeOwner<TemporaryDimensionReferenceRelationshipManager>();
    }
    return s_opRelationshipManager.get();
}

TemporaryDimensionReferenceRelationshipManager::TemporaryDimensionReferenceRelationshipManager()
{
    if (zorv::IDocumentEvent* pDocumentEvent = GetDocumentEventSource())
    {
        // The event source is given a plain pointer to this object, so the destructor has to
        // withdraw it.
        pDocumentEvent->AddHandler(this);
    }
}

TemporaryDimensionReferenceRelationshipManager::~TemporaryDimensionReferenceRelationshipManager()
{
    // Unregistering comes first, so that no event is delivered to an object being destroyed. The
    // source is looked up again and may be absent.
    if (zorv::IDocumentEvent* pDocumentEvent = GetDocumentEventSource())
    {
        pDocumentEvent->RemoveHandler(this);
    }
    m_relations.clear();
}

// Drops the records of a document when it raises an event of type 2 or 4. Events of other types,
// and documents in other states than the one tested below, leave the cache as it is.
void TemporaryDimensionReferenceRelationshipManager::OnDocumentEvent(zorv::IDocumentEventArgs* args)
{
    if (!args)
    {
        return;
    }
    const zorv::IDocument* pDoc = args->GetDocument();
    // Passes only documents for which IsStateB holds while IsStateC and IsStateA do not.
    if (!pDoc || !pDoc->IsStateB() || pDoc->IsStateC() || pDoc->IsStateA())
    {
        return;
    }
    const int type = args->GetType();
    if (type != 2 && type != 4)
    {
        return;
    }
    const int runtimeId = pDoc->GetRuntimeId();
    // erase returns the following position, so the iterator advances by itself only when a record
    // is kept.
    for (auto it = m_relations.begin(); it != m_relations.end();)
    {
        if (it->m_documentId == runtimeId)
        {
            it = m_relations.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// Keeps a record only if it is modified, its stamps still hold and its geometry still fits the
// stored direction. Without a current model view nothing is removed.
void TemporaryDimensionReferenceRelationshipManager::ClearCache()
{
    const zorv::IModelView* pModelView = GetCurrentModelView();
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView is null ");
        return;
    }
    // Not tested here: a null document makes ValidRelation false for each record, which empties
    // the cache.
    zorv::IDocument* pDoc = pModelView->GetDocument();
    for (auto it = m_relations.begin(); it != m_relations.end();)
    {
        // ValidRelation stands first because it confirms the record's own document and stamps
        // before the later tests fetch elements and coordinates from them.
        const bool keep = ValidRelation(pDoc, *it) && IsModified(*it) && !IsElementDeleted(*it) &&
                          !IsElementRotate(*it) && !IsElementMoveReverse(*it);
        if (keep)
        {
            ++it;
        }
        else
        {
            it = m_relations.erase(it);
        }
    }
}

// Returns 1 when both references were replaced, 0 when there is nothing to apply or an input is
// missing, and -1 when the given pair has no usable direction. For 0 and -1 the caller's
// references are unchanged.
int TemporaryDimensionReferenceRelationshipManager::GetModifiedRlationship(
    zorv::OwnerPtr<ITemporaryDimensionReference>& opSelfRef,
    zorv::OwnerPtr<ITemporaryDimensionReference>& opOtherRef, bool sameDirectionOnly)
{
    if (!opSelfRef)
    {
        QUIL_WARN(L"自身参照面为空");
        return 0;
    }
    if (!opOtherRef)
    {
        QUIL_WARN(L"other参照面为空");
        return 0;
    }
    int documentId = -1;
    zorv::ElementId elementId = zorv::ElementId::InvalidID;
    zorv::ElementId modelViewId = zorv::ElementId::InvalidID;
    GetDocumentAndElementAndModelViewIds(opSelfRef.get(), documentId, elementId, modelViewId);

    zorv::Vector3d direction;
    if (!GetDimensionDirection(opSelfRef.get(), opOtherRef.get(), direction))
    {
        return -1;
    }
    // Goes on only when exactly one modified record fits; none and several are both answered with
    // 0.
    if (!FindByIds(documentId, elementId, modelViewId, direction, sameDirectionOnly))
    {
        return 0;
    }
    for (const TemporaryDimensionReferenceRelation& relation : m_relations)
    {
        if (!Matches(relation, documentId, elementId, modelViewId, direction, sameDirectionOnly))
        {
            continue;
        }
        // Each end falls back on its own. If only the other end was moved, the result is a copy of
        // the original self reference paired with a copy of the moved other reference.
        const ITemporaryDimensionReference* pTargetRef = relation.GetModifiedSelfReference()
                                                             ? relation.GetModifiedSelfReference()
                                                             : relation.GetSelfReference();
        if (!pTargetRef)
        {
            QUIL_WARN(L"opTargetRef为空");
            return 0;
        }
        zorv::OwnerPtr<ITemporaryDimensionReference> opTargetRef = pTargetRef->Clone();
        if (!opTargetRef)
        {
            QUIL_WARN(L"opTargetRef为空");
            return 0;
        }
        const ITemporaryDimensionReference* pOtherRef = relation.GetModifiedOtherReference()
                                                            ? relation.GetModifiedOtherReference()
                                                            : relation.GetOtherReference();
        if (!pOtherRef)
        {
            QUIL_WARN(L"pOtherRef为空");
            return 0;
        }
        zorv::OwnerPtr<ITemporaryDimensionReference> opClonedOtherRef = pOtherRef->Clone();
        if (!opClonedOtherRef)
        {
            QUIL_WARN(L"opOtherRef为空");
            return 0;
        }
        // The caller's pair changes only once both copies exist.
        opSelfRef = std::move(opTargetRef);
        opOtherRef = std::move(opClonedOtherRef);
        return 1;
    }
    return 0;
}

// Takes ownership of both references and appends a record without looking for an existing one.
// True says that both references were given; whether the record is filled is decided by its
// constructor.
bool TemporaryDimensionReferenceRelationshipManager::AddOriginReferenceRelationship(
    zorv::OwnerPtr<ITemporaryDimensionReference> opSelfRef,
    zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef)
{
    if (!opSelfRef)
    {
        QUIL_WARN(L"opSelfRef无效");
        return false;
    }
    if (!opOtherRef)
    {
        QUIL_WARN(L"opOtherRef无效");
        return false;
    }
    int documentId = -1;
    zorv::ElementId elementId = zorv::ElementId::InvalidID;
    zorv::ElementId modelViewId = zorv::ElementId::InvalidID;
    // The keys and the direction are read before the references are moved into the record, since
    // the pointers are empty afterwards.
    GetDocumentAndElementAndModelViewIds(opSelfRef.get(), documentId, elementId, modelViewId);
    zorv::Vector3d direction = zorv::Vector3d::Zero;
    GetDimensionDirection(opSelfRef.get(), opOtherRef.get(), direction);
    m_relations.emplace_back(documentId, elementId, modelViewId, direction, std::move(opSelfRef),
                             std::move(opOtherRef));
    return true;
}

// Stores the moved end in the record of its dimension, or clears it when the end is back on its
// original plane. pModifiedRef serves only to find the dimension; what gets stored is a clone of
// the reference the dimension holds at this moment, so the dimension must already carry the
// change. otherEnd selects the other end instead of the self end.
bool TemporaryDimensionReferenceRelationshipManager::AddModifiedReferenceRelationship(
    const ITemporaryDimensionReference* pModifiedRef, bool otherEnd)
{
    if (!pModifiedRef)
    {
        QUIL_WARN(L"pModifiedRef无效");
        return false;
    }
    zorv::OwnerPtr<ITemporaryDimensionReference> opTargetRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef;
    bool sameDirectionOnly = false;
    GetTargetAndOtherRef(pModifiedRef, opTargetRef, opOtherRef, sameDirectionOnly);
    if (!opTargetRef)
    {
        QUIL_WARN(L"opTargetRef为空");
        return false;
    }
    if (!opOtherRef)
    {
        QUIL_WARN(L"opOtherRef为空");
        return false;
    }
    int documentId = -1;
    zorv::ElementId elementId = zorv::ElementId::InvalidID;
    zorv::ElementId modelViewId = zorv::ElementId::InvalidID;
    GetDocumentAndElementAndModelViewIds(opTargetRef.get(), documentId, elementId, modelViewId);
    // Stays zero when the calculation stops early; SetRefDirection below then ignores it and the
    // record keeps its old direction.
    zorv::Vector3d direction = zorv::Vector3d::Zero;
    GetDimensionDirection(opTargetRef.get(), opOtherRef.get(), direction);

    TemporaryDimensionReferenceRelation* pRelation = nullptr;
    for (TemporaryDimensionReferenceRelation& relation : m_relations)
    {
        if (Matches(relation, documentId, elementId, modelViewId, direction, sameDirectionOnly))
        {
            pRelation = &relation;
            break;
        }
    }
    // No origin record was added for this dimension, so there is nothing to update, and that is
    // not treated as a failure.
    if (!pRelation)
    {
        return true;
    }

    const zorv::IModelView* pModelView = GetCurrentModelView();
    if (!pModelView)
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

    if (otherEnd)
    {
        // Stays empty when the end has returned to its original plane, and storing the empty
        // pointer removes the replacement.
        zorv::OwnerPtr<ITemporaryDimensionReference> opChosen;
        // With the original element gone there is no plane to compare with, so the new reference
        // is kept.
        if (IsOriginRefDeleted(*pRelation))
        {
            opChosen = std::move(opOtherRef);
        }
        else
        {
            const ITemporaryDimensionReference* pOriginOtherRef = pRelation->GetOtherReference();
            if (!pOriginOtherRef)
            {
                QUIL_WARN(L"pOtherRef为空");
                return false;
            }
            const zorv::Coordinate3d originFrame = pOriginOtherRef->GetCoordinate(pModelView);
            // An original whose normal has turned away from the record's direction no longer marks
            // the old position. This reads the previous direction, so it must run before
            // SetRefDirection.
            if (!zorv::Vector3dUtils::IsParallel(pRelation->m_refDirection, originFrame.GetZ(),
                                                 zorv::Constants::DOUBLE_EPS))
            {
                opChosen = std::move(opOtherRef);
            }
            else
            {
                zorv::OwnerPtr<zorv::IPlane> opOriginPlane = CreateOriginPlane(originFrame);
                if (!opOriginPlane)
                {
                    QUIL_WARN(L"opOriginPlane创建失败");
                    return false;
                }
                const double dist =
                    DistanceToPlane(opOtherRef->GetCoordinate(pModelView).GetOrigin(), opOriginPlane.get());
                // The comparison is exact, without a tolerance. With the original plane at x=10
                // and normal (1,0,0), a new end at (10,3,0) has distance 0 and clears the
                // replacement, while (12,3,0) has distance 2 and is stored. A distance that is not
                // a number also stores it.
                if (!(dist == 0.0))
                {
                    opChosen = std::move(opOtherRef);
                }
            }
        }
        pRelation->SetModifiedOtherReference(std::move(opChosen));
        // Later lookups compare with this direction, so it has to follow the new pair of ends.
        pRelation->SetRefDirection(direction);
        return true;
    }

    // The self end is compared with its original plane directly, without the tests for deletion
    // and turning made for the other end.
    const ITemporaryDimensionReference* pOriginSelfRef = pRelation->GetSelfReference();
    if (!pOriginSelfRef)
    {
        QUIL_WARN(L"pTargetRef为空");
        return false;
    }
    zorv::OwnerPtr<zorv::IPlane> opOriginPlane = CreateOriginPlane(pOriginSelfRef->GetCoordinate(pModelView));
    if (!opOriginPlane)
    {
        QUIL_WARN(L"opOriginPlane创建失败");
        return false;
    }
    const double dist =
        DistanceToPlane(opTargetRef->GetCoordinate(pModelView).GetOrigin(), opOriginPlane.get());
    // Back on the original plane, the empty pointer removes the replacement. If the other end has
    // none either, the record is unmodified again and the next ClearCache that runs through the
    // records drops it.
    if (dist == 0.0)
    {
        pRelation->SetModifiedSelfReference(zorv::OwnerPtr<ITemporaryDimensionReference>());
    }
    else
    {
        pRelation->SetModifiedSelfReference(std::move(opTargetRef));
    }
    pRelation->SetRefDirection(direction);
    return true;
}

// Counts the modified records that match and succeeds for exactly one. Unmodified ones are left
// out, so a dimension with only an origin record is reported as not found.
bool TemporaryDimensionReferenceRelationshipManager::FindByIds(const int& documentId,
                                                               const zorv::ElementId& elementId,
                                                               const zorv::ElementId& modelViewId,
                                                               const zorv::Vector3d& direction,
                                                               bool sameDirectionOnly)
{
    int count = 0;
    for (const TemporaryDimensionReferenceRelation& relation : m_relations)
    {
        if (IsModified(relation) &&
            Matches(relation, documentId, elementId, modelViewId, direction, sameDirectionOnly))
        {
            ++count;
        }
    }
    // Two or more matches give no way to tell which one applies, so the lookup is refused with a
    // warning.
    if (count >= 2)
    {
        QUIL_WARN(L"最多存在一条记录");
        return false;
    }
    return count == 1;
}

// pDoc is tested for null and not used further, because the record finds its document through its
// own runtime id.
bool TemporaryDimensionReferenceRelationshipManager::ValidRelation(
    zorv::IDocument* pDoc, const TemporaryDimensionReferenceRelation& relation)
{
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc is null");
        return false;
    }
    // An end without a reference is passed on as InvalidID, the same id StoreReference uses when
    // it stamps an empty field.
    auto idOf = [](const ITemporaryDimensionReference* pReference)
    { return pReference ? pReference->GetElementId() : zorv::ElementId::InvalidID; };
    return relation.ValidateReferenceRelation(
        relation.GetElementId(), idOf(relation.GetSelfReference()), idOf(relation.GetOtherReference()),
        idOf(relation.GetModifiedSelfReference()), idOf(relation.GetModifiedOtherReference()));
}

} // namespace quil
