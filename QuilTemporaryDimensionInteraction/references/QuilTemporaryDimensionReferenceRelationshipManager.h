#pragma once

#include "references/QuilTemporaryDimensionReferenceRelationship.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace quil
{

// Remembers the references a user chose for the ends of temporary length dimensions, per document, view,
// element and direction, and forgets them when they no longer fit.
class TemporaryDimensionReferenceRelationshipManager final : public zorv::IDocumentEventHandler
{
public:
    // The singleton, made on the first call.
    static TemporaryDimensionReferenceRelationshipManager* Get();

    TemporaryDimensionReferenceRelationshipManager();
    ~TemporaryDimensionReferenceRelationshipManager() override;

    void OnDocumentEvent(zorv::IDocumentEventArgs* args) override;

    void ClearCache();
    // 1: both references were replaced by copies of a remembered pair; 0: none remembered; -1: the pair's
    // direction cannot be found.
    int GetModifiedRlationship(zorv::OwnerPtr<ITemporaryDimensionReference>& opSelfRef,
                               zorv::OwnerPtr<ITemporaryDimensionReference>& opOtherRef,
                               bool sameDirectionOnly);
    bool AddOriginReferenceRelationship(zorv::OwnerPtr<ITemporaryDimensionReference> opSelfRef,
                                        zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef);
    bool AddModifiedReferenceRelationship(const ITemporaryDimensionReference* pModifiedRef, bool otherEnd);

    bool FindByIds(const int& documentId, const zorv::ElementId& elementId,
                   const zorv::ElementId& modelViewId, const zorv::Vector3d& direction,
                   bool sameDirectionOnly);
    bool ValidRelation(zorv::IDocument* pDoc, const TemporaryDimensionReferenceRelation& relation);

    const std::vector<TemporaryDimensionReferenceRelation>& GetRelations() const { return m_relations; }

    std::vector<TemporaryDimensionReferenceRelation> m_relations;
};

} // namespace quil
