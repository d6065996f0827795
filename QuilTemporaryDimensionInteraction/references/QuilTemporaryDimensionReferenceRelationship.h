/*
 * Holds the state of one record and hands it out through plain getters and public fields. The
 * original pair is set at construction and the modified pair starts empty; a reader takes the
 * modified reference of an end when there is one and the original otherwise. Changes to references
 * should go through the setters, because writing a field directly would leave its stamp behind.
 */
#pragma once

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/OwnerPtr.h"

namespace quil
{

// One remembered temporary length dimension: its keys, the references it was built on, the references the
// user moved its ends onto, and a category stamp of every referenced element.
class TemporaryDimensionReferenceRelation
{
public:
    TemporaryDimensionReferenceRelation(const int& documentId, const zorv::ElementId& elementId,
                                        const zorv::ElementId& modelViewId,
                                        const zorv::Vector3d& refDirection,
                                        zorv::OwnerPtr<ITemporaryDimensionReference> opSelfRef,
                                        zorv::OwnerPtr<ITemporaryDimensionReference> opOtherRef);
    TemporaryDimensionReferenceRelation(TemporaryDimensionReferenceRelation&& other) noexcept;
    // Records own their references through OwnerPtr, so they can be moved, as a container does
    // when it shifts them, but not copied.
    TemporaryDimensionReferenceRelation& operator=(TemporaryDimensionReferenceRelation&& other) noexcept;
    TemporaryDimensionReferenceRelation(const TemporaryDimensionReferenceRelation&) = delete;
    TemporaryDimensionReferenceRelation& operator=(const TemporaryDimensionReferenceRelation&) = delete;
    virtual ~TemporaryDimensionReferenceRelation();

    void SetSelfReference(zorv::OwnerPtr<ITemporaryDimensionReference> reference);
    void SetOtherReference(zorv::OwnerPtr<ITemporaryDimensionReference> reference);
    void SetModifiedSelfReference(zorv::OwnerPtr<ITemporaryDimensionReference> reference);
    void SetModifiedOtherReference(zorv::OwnerPtr<ITemporaryDimensionReference> reference);
    void SetRefDirection(const zorv::Vector3d& direction);
    // Whether every element the record names still is of the category it was stamped with.
    bool ValidateReferenceRelation(const zorv::ElementId& elementId, const zorv::ElementId& selfRefElementId,
                                   const zorv::ElementId& otherRefElementId,
                                   const zorv::ElementId& modifiedSelfRefElementId,
                                   const zorv::ElementId& modifiedOtherRefElementId) const;

    // The getters lend pointers that the record still owns. They are null for an unset end and
    // dangle once that end is replaced or the record is erased.
    const ITemporaryDimensionReference* GetSelfReference() const { return m_opSelfRef.get(); }
    const ITemporaryDimensionReference* GetOtherReference() const { return m_opOtherRef.get(); }
    const ITemporaryDimensionReference* GetModifiedSelfReference() const { return m_opModifiedSelfRef.get(); }
    const ITemporaryDimensionReference* GetModifiedOtherReference() const
    {
        return m_opModifiedOtherRef.get();
    }
    zorv::ElementId GetElementId() const { return m_elementId; }
    zorv::ElementId GetModelViewId() const { return m_modelViewId; }

    // Runtime id of the document; -1 marks a record whose constructor rejected its input.
    int m_documentId = -1;
    zorv::ElementId m_elementId = zorv::ElementId::InvalidID;
    zorv::ElementId m_modelViewId = zorv::ElementId::InvalidID;
    // Runs from the self end towards the other end when filled by the manager; its length is not
    // normalised.
    zorv::Vector3d m_refDirection;
    zorv::OwnerPtr<ITemporaryDimensionReference> m_opSelfRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> m_opOtherRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> m_opModifiedSelfRef;
    zorv::OwnerPtr<ITemporaryDimensionReference> m_opModifiedOtherRef;
    // Stamps taken when the matching reference was stored, not refreshed when the document
    // changes, so that a later lookup can differ from them.
    zorv::UniIdentity m_elementUid;
    zorv::UniIdentity m_selfRefUid;
    zorv::UniIdentity m_otherRefUid;
    zorv::UniIdentity m_modifiedSelfRefUid;
    zorv::UniIdentity m_modifiedOtherRefUid;
};

} // namespace quil
