/*
 * Keeps one record of a dimension between two references in step with the document it belongs to.
 * The constructor checks its input, takes ownership of both references and stamps the elements
 * involved with their category identity. The setters go through StoreReference, so a reference and
 * its stamp change together as long as the document can be found. Validation later reads the
 * identities again and compares them with the stamps, which shows that an element id is gone or
 * now names something of another category.
 */
#include "references/QuilTemporaryDimensionReferenceRelationship.h"

#include "QuilTemporaryDimensionInteractionDebug.h"

#include "zorv/Model.h"

using namespace quil;

namespace
{

zorv::IDocument* GetDocumentById(const int& runtimeId)
{
    zorv::IDocumentManager* pDocumentManager = zorv::IDocumentManager::Get();
    return pDocumentManager ? pDocumentManager->GetDocumentByRuntimeId(runtimeId) : nullptr;
}

// Elements of one category share this value, so equal results do not prove that it is the same
// element. A null document, an unknown id and missing basic information give InvalidUid, and the
// last case also logs.
zorv::UniIdentity GetElementUid(zorv::IDocument* pDoc, const zorv::ElementId& elementId)
{
    const zorv::IElement* pElement = pDoc ? pDoc->GetElement(elementId) : nullptr;
    if (!pElement)
    {
        return zorv::UniIdentity::InvalidUid;
    }
    const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo is null");
        return zorv::UniIdentity::InvalidUid;
    }
    return pBasicInfo->GetCategoryUid();
}

zorv::ElementId GetReferencedElementId(const ITemporaryDimensionReference* pReference)
{
    return pReference ? pReference->GetElementId() : zorv::ElementId::InvalidID;
}

// Moves the reference into the field and refreshes its stamp from the record's document; false (stamp
// unchanged) when the document is not found.
bool StoreReference(int documentId, zorv::OwnerPtr<ITemporaryDimensionReference>& field,
                    zorv::UniIdentity& stamp, zorv::OwnerPtr<ITemporaryDimensionReference> reference)
{
    // Stored before the document lookup, so the record owns the new reference even when the result
    // is false.
    field = std::move(reference);
    zorv::IDocument* pDoc = GetDocumentById(documentId);
    if (!pDoc)
    {
        return false;
    }
    // An empty field yields InvalidID here, so clearing a reference also replaces the stamp of the
    // one it held.
    stamp = GetElementUid(pDoc, GetReferencedElementId(field.get()));
    return true;
}

} // namespace

namespace quil
{

// Rejected input leaves the defaults in place: m_documentId stays -1, ValidateReferenceRelation
// then answers false, and the references passed in are destroyed with the parameters. The caller
// learns of it through the log alone.
TemporaryDimensionReferenceRelation::TemporaryDimensionReferenceRelation(
    const int& documentId, const zorv::ElementId& elementId, const zorv::ElementId& modelViewId,
    const zorv::Vector3d& refDirection, zorv::OwnerPtr<ITemporaryDimensionReference> opSelfRef,
    zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef)
{
    if (documentId < 0 || elementId.AsInt64() < 0 || modelViewId.AsInt64() < 0)
    {
        QUIL_WARN(L"传入的Id无效");
        return;
    }
    if (refDirection.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"我不要零向量");
        return;
    }
    if (!opSelfRef)
    {
        QUIL_WARN(L"opSelfRef无效");
        return;
    }
    if (!opOtherRef)
    {
        QUIL_WARN(L"opOtherRef");
        return;
    }

    // Assigned after the last check, so ids, direction and both references are either filled
    // together or left at their defaults.
    m_documentId = documentId;
    m_elementId = elementId;
    m_modelViewId = modelViewId;
    m_refDirection = refDirection;
    m_opSelfRef = std::move(opSelfRef);
    m_opOtherRef = std::move(opOtherRef);

    // Without the document the ids and references stay set, but the three stamps keep their
    // default values.
    zorv::IDocument* pDoc = GetDocumentById(m_documentId);
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc is nullptr");
        return;
    }
    m_elementUid = GetElementUid(pDoc, m_elementId);
    m_selfRefUid = GetElementUid(pDoc, GetReferencedElementId(m_opSelfRef.get()));
    m_otherRefUid = GetElementUid(pDoc, GetReferencedElementId(m_opOtherRef.get()));
}

TemporaryDimensionReferenceRelation::TemporaryDimensionReferenceRelation(
    TemporaryDimensionReferenceRelation&& other) noexcept = default;

TemporaryDimensionReferenceRelation& TemporaryDimensionReferenceRelation::operator=(
    TemporaryDimensionReferenceRelation&& other) noexcept = default;

TemporaryDimensionReferenceRelation::~TemporaryDimensionReferenceRelation() = default;

void TemporaryDimensionReferenceRelation::SetSelfReference(
    zorv::OwnerPtr<ITemporaryDimensionReference> reference)
{
    if (!StoreReference(m_documentId, m_opSelfRef, m_selfRefUid, std::move(reference)))
    {
        QUIL_WARN(L"pDoc is nullptr");
    }
}

void TemporaryDimensionReferenceRelation::SetOtherReference(
    zorv::OwnerPtr<ITemporaryDimensionReference> reference)
{
    if (!StoreReference(m_documentId, m_opOtherRef, m_otherRefUid, std::move(reference)))
    {
        QUIL_WARN(L"pDoc is nullptr");
    }
}

// An empty pointer removes the replacement, after which readers fall back to the original self
// reference.
void TemporaryDimensionReferenceRelation::SetModifiedSelfReference(
    zorv::OwnerPtr<ITemporaryDimensionReference> reference)
{
    if (!StoreReference(m_documentId, m_opModifiedSelfRef, m_modifiedSelfRefUid, std::move(reference)))
    {
        QUIL_WARN(L"pDoc is nullptr");
    }
}

void TemporaryDimensionReferenceRelation::SetModifiedOtherReference(
    zorv::OwnerPtr<ITemporaryDimensionReference> reference)
{
    if (!StoreReference(m_documentId, m_opModifiedOtherRef, m_modifiedOtherRefUid, std::move(reference)))
    {
        QUIL_WARN(L"pDoc is nullptr");
    }
}

void TemporaryDimensionReferenceRelation::SetRefDirection(const zorv::Vector3d& direction)
{
    // A zero vector gives nothing to compare directions with, so the previous direction stays in
    // force.
    if (direction.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        QUIL_WARN(L"不要零向量");
        return;
    }
    m_refDirection = direction;
}

// The ids come from the caller, while the document is looked up from the record's own runtime id.
bool TemporaryDimensionReferenceRelation::ValidateReferenceRelation(
    const zorv::ElementId& elementId, const zorv::ElementId& selfRefElementId,
    const zorv::ElementId& otherRefElementId, const zorv::ElementId& modifiedSelfRefElementId,
    const zorv::ElementId& modifiedOtherRefElementId) const
{
    if (m_documentId < 0)
    {
        return false;
    }
    zorv::IDocument* pDoc = GetDocumentById(m_documentId);
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc is nullptr");
        return false;
    }
    // One mismatch is enough for false. If the self reference's element was stamped with a valid
    // category and then deleted, its lookup now gives InvalidUid and the comparison fails.
    return m_elementUid.HasSameValue(GetElementUid(pDoc, elementId)) &&
           m_selfRefUid.HasSameValue(GetElementUid(pDoc, selfRefElementId)) &&
           m_otherRefUid.HasSameValue(GetElementUid(pDoc, otherRefElementId)) &&
           m_modifiedSelfRefUid.HasSameValue(GetElementUid(pDoc, modifiedSelfRefElementId)) &&
           m_modifiedOtherRefUid.HasSameValue(GetElementUid(pDoc, modifiedOtherRefElementId));
}

} // namespace quil
