// Grip points at the ends of temporary length dimensions, as elements of the dimension's document.

#include "MemoryTemporaryDimension.h"

#include "quil/Models.h"

#include <memory>

namespace platform
{
namespace memory
{

namespace
{

// A grip point is a document element that refers to its dimension by id and looks it up again on
// each GetReference call, so it holds no pointer that could dangle when the dimension is deleted.
// Create reads the target's id from the dimension, builds the grip and hands it to the dimension's
// document. The target id is fixed from then on, whereas the reference follows the dimension's
// current state.
class MemoryTemporaryDimensionGripPoint final : public MemoryElement,
                                                public quil::ITemporaryDimensionGripPoint
{
public:
    MemoryTemporaryDimensionGripPoint(MemoryDocument* document, const zorv::ElementId& id,
                                      const zorv::ElementId& dimensionId, int gripPointType,
                                      const zorv::ElementId& targetElementId)
        : MemoryElement(document, id,
                        zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION_GRIP_POINT),
          m_dimensionId(dimensionId), m_gripPointType(gripPointType), m_targetElementId(targetElementId)
    {
        // Keeps the rectangle picker from considering the grip. The element is not in the document
        // yet, so this notes no change there.
        SetPickable(false);
    }

    const char* ObjectKind() const override
    {
        static const char* const s_kind = zorv::UniqueString::Find("quil::TemporaryDimensionGripPoint");
        return s_kind;
    }

    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, ObjectKind()))
        {
            return const_cast<void*>(static_cast<const void*>(this));
        }
        return MemoryElement::QueryObject(classType);
    }

    // The dimension's current reference at this grip's end; null once the dimension is gone.
    const quil::ITemporaryDimensionReference* GetReference() const override
    {
        const zorv::IDocument* document = GetDocument();
        if (!document)
        {
            return nullptr;
        }
        const auto* dimension = zorv::Query<const quil::ITemporaryLengthDimension>(
            GetAttachedDimension(document->GetElement(m_dimensionId)));
        if (!dimension)
        {
            return nullptr;
        }
        // Type 0 reads the target end and type 1 the other end. Create accepts any int, so a grip
        // made with type 2, for example, answers null here.
        switch (m_gripPointType)
        {
        case 0:
            return dimension->GetTargetReference();
        case 1:
            return dimension->GetOtherReference();
        default:
            return nullptr;
        }
    }

    zorv::ElementId GetDimensionId() const override { return m_dimensionId; }
    int GetGripPointType() const override { return m_gripPointType; }
    zorv::ElementId GetTargetElementId() const override { return m_targetElementId; }
    bool Reset() override
    {
        // Only counts the call; the dimension and its references stay as they are.
        ++m_resetCount;
        return true;
    }
    int GetResetCount() const override { return m_resetCount; }

private:
    zorv::ElementId m_dimensionId;
    int m_gripPointType;
    zorv::ElementId m_targetElementId;
    int m_resetCount = 0;
};

} // namespace

} // namespace memory
} // namespace platform

zorv::IElement* quil::ITemporaryDimensionGripPoint::Create(ITemporaryLengthDimension* dimension,
                                                           int gripPointType)
{
    if (!dimension)
    {
        return nullptr;
    }
    // The cast also gives null for a document of another host, which could not store this element.
    auto* document = dynamic_cast<platform::memory::MemoryDocument*>(dimension->GetDocument());
    if (!document)
    {
        return nullptr;
    }
    const ITemporaryDimensionReference* target = dimension->GetTargetReference();
    // Taken from the target reference whatever the grip type: a type 1 grip also stores the
    // target's id, or InvalidID when there is no target reference.
    const zorv::ElementId targetElementId = target ? target->GetElementId() : zorv::ElementId::InvalidID;
    // The document owns the grip, so the returned pointer is valid only until the element is
    // removed; callers must not delete it.
    return document->AddElement(std::make_unique<platform::memory::MemoryTemporaryDimensionGripPoint>(
        document, document->NextElementId(), dimension->GetElementId(), gripPointType, targetElementId));
}
