#pragma once
// The in-memory sibling temporary-dimension module: dimensions as generic elements of their view's document,
// the frames of views, and the forced failures that tests set.

#include "MemoryElement.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace platform
{
namespace memory
{

// The directions of a model view: U, R and N = U x R.
struct ViewAxes
{
    zorv::Vector3d up;
    zorv::Vector3d right;
    zorv::Vector3d normal;
};
// U (0,1,0), R (1,0,0), N (0,0,-1) for a null view (a plan view's directions).
ViewAxes GetViewAxes(const zorv::IModelView* modelView);

// The all-zero "no frame" value.
bool IsDefaultFrame(const zorv::Coordinate3d& frame);

// The model view of that id in the document, or null.
const zorv::IModelView* FindModelView(const zorv::IDocument* document, const zorv::ElementId& modelViewId);

// Forced failures (see quil::TemporaryDimensionTesting).
namespace sibling_testing
{
enum DimensionKind
{
    LengthKind = 0,
    AngleKind = 1,
    RadiusKind = 2,
    ArcKind = 3
};
// True (and one failure used up) when the next creation of that kind must fail.
bool ConsumeCreationFailure(int kind);
// True when this clone must fail (a per-reference failure, else one of the next-N failures, used up).
bool ConsumeCloneFailure(const quil::ITemporaryDimensionReference* reference);
// Drops the per-reference failure of a reference being destroyed.
void ForgetReference(const quil::ITemporaryDimensionReference* reference);
} // namespace sibling_testing

// What every dimension kind shares. The dimension is owned by its generic element and lives as long as it.
template <class Interface> class MemoryTemporaryDimensionBase : public Interface
{
public:
    MemoryTemporaryDimensionBase(MemoryGenericElement* element, const zorv::ElementId& modelViewId,
                                 double width,
                                 std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references)
        : m_pElement(element), m_modelViewId(modelViewId), m_width(width), m_references(std::move(references))
    {
        for (auto& reference : m_references)
        {
            if (reference)
            {
                reference->SetDimensionId(GetElementId());
            }
        }
    }

    bool IsValid() const override { return m_valid; }
    void SetValid(bool valid) override { m_valid = valid; }
    zorv::ElementId GetDrivenElementId() const override { return m_drivenElementId; }
    void SetDrivenElementId(const zorv::ElementId& id) override { m_drivenElementId = id; }
    quil::TemporaryDimensionDrivedType GetDrivedType() const override { return m_drivedType; }
    void SetDrivedType(quil::TemporaryDimensionDrivedType drivedType) override { m_drivedType = drivedType; }
    zorv::ElementId GetModelViewId() const override { return m_modelViewId; }
    zorv::IDocument* GetDocument() const override { return m_pElement->GetDocument(); }
    zorv::IElement* GetElement() override { return m_pElement; }
    const zorv::IElement* GetElement() const override { return m_pElement; }
    zorv::ElementId GetElementId() const override { return m_pElement->GetElementId(); }
    zorv::ElementId GetOwnerElementId() const override { return m_pElement->GetElementId(); }
    void Refresh() override { ++m_refreshCount; }
    int GetRefreshCount() const override { return m_refreshCount; }
    double GetWidth() const override { return m_width; }
    int GetReferenceCount() const override { return static_cast<int>(m_references.size()); }
    quil::ITemporaryDimensionReference* GetReference(int index) override
    {
        return index >= 0 && index < GetReferenceCount() ? m_references[static_cast<std::size_t>(index)].get()
                                                         : nullptr;
    }
    const quil::ITemporaryDimensionReference* GetReference(int index) const override
    {
        return index >= 0 && index < GetReferenceCount() ? m_references[static_cast<std::size_t>(index)].get()
                                                         : nullptr;
    }

protected:
    // The dimension's model view, looked up by id at every call (null once the view is deleted).
    const zorv::IModelView* GetModelView() const { return FindModelView(GetDocument(), m_modelViewId); }
    // The current frame of a reference in the dimension's view; the default frame when it has none.
    zorv::Coordinate3d GetFrame(int index) const
    {
        const quil::ITemporaryDimensionReference* reference = GetReference(index);
        return reference ? reference->GetCoordinate(GetModelView()) : zorv::Coordinate3d();
    }
    void ReplaceReference(int index, zorv::OwnerPtr<quil::ITemporaryDimensionReference> reference)
    {
        if (index < 0 || index >= GetReferenceCount())
        {
            return;
        }
        if (reference)
        {
            reference->SetDimensionId(GetElementId());
        }
        m_references[static_cast<std::size_t>(index)] = std::move(reference);
    }

    MemoryGenericElement* m_pElement;
    zorv::ElementId m_modelViewId;
    double m_width;
    std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> m_references;
    bool m_valid = true;
    zorv::ElementId m_drivenElementId;
    quil::TemporaryDimensionDrivedType m_drivedType = 0;
    int m_refreshCount = 0;
};

class MemoryTemporaryLengthDimension final
    : public MemoryTemporaryDimensionBase<quil::TemporaryLengthDimension>
{
public:
    MemoryTemporaryLengthDimension(MemoryGenericElement* element, const zorv::ElementId& modelViewId,
                                   double width,
                                   std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references,
                                   quil::TemporaryDimensionDrivedType drivedType,
                                   const zorv::ElementId& drivenId, bool sameDirectionOnly);

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;

    double GetValue() const override;
    zorv::Coordinate3d GetTextCoordinate() const override;

    quil::ITemporaryDimensionReference* GetTargetReference() override { return GetReference(0); }
    const quil::ITemporaryDimensionReference* GetTargetReference() const override { return GetReference(0); }
    quil::ITemporaryDimensionReference* GetOtherReference() override { return GetReference(1); }
    const quil::ITemporaryDimensionReference* GetOtherReference() const override { return GetReference(1); }
    void SetTargetReference(zorv::OwnerPtr<quil::ITemporaryDimensionReference> reference) override
    {
        ReplaceReference(0, std::move(reference));
    }
    void SetOtherReference(zorv::OwnerPtr<quil::ITemporaryDimensionReference> reference) override
    {
        ReplaceReference(1, std::move(reference));
    }
    bool IsSameDirectionOnly() const override { return m_sameDirectionOnly; }
    void SetSide(int side) override { m_side = side; }
    int GetSide() const override { return m_side; }
    bool GetGripPositions(zorv::Vector3d& p1, zorv::Vector3d& p2, zorv::Vector3d& p3,
                          zorv::Vector3d& p4) const override;

    // The unit direction along which it measures (the second frame's Z, else the first's), or zero.
    zorv::Vector3d GetMeasuringDirection() const;

private:
    // T, O, the unit measuring direction and the foot of T on the other reference's plane; false when either
    // reference has no frame or neither frame has a Z axis.
    bool GetLine(zorv::Vector3d& target, zorv::Vector3d& other, zorv::Vector3d& direction,
                 zorv::Vector3d& foot) const;

    bool m_sameDirectionOnly;
    int m_side = 0;
};

class MemoryTemporaryAngleDimension final : public MemoryTemporaryDimensionBase<quil::ITemporaryArcDimension>
{
public:
    MemoryTemporaryAngleDimension(MemoryGenericElement* element, const zorv::ElementId& modelViewId,
                                  double width,
                                  std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references);

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    double GetValue() const override;
    zorv::Coordinate3d GetTextCoordinate() const override;

    quil::ITemporaryDimensionReference* GetTargetReference() override { return GetReference(0); }
    const quil::ITemporaryDimensionReference* GetTargetReference() const override { return GetReference(0); }
    quil::ITemporaryDimensionReference* GetOtherReference() override { return GetReference(1); }
    const quil::ITemporaryDimensionReference* GetOtherReference() const override { return GetReference(1); }

    // Radius of the text's place on the bisector, from the second origin.
    static constexpr double TextRadius = 1000.0;

private:
    // Legs on elements: the sense in which they make at most 180 degrees now, N when they are parallel.
    // Legs on drawn points (or any other kind): N.
    double ChooseSense() const;

    // +1: it measures right-handed about N; -1: about -N. Fixed when the dimension is made.
    double m_sense = 1.0;
};

class MemoryTemporaryRadiusDimension final
    : public MemoryTemporaryDimensionBase<quil::ITemporaryRadiusDimension>
{
public:
    MemoryTemporaryRadiusDimension(
        MemoryGenericElement* element, const zorv::ElementId& modelViewId, double width,
        std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references);

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    double GetValue() const override;
    zorv::Coordinate3d GetTextCoordinate() const override;
};

class MemoryTemporaryArcBy3PtsDimension final
    : public MemoryTemporaryDimensionBase<quil::ITemporaryArcBy3PtsDimension>
{
public:
    MemoryTemporaryArcBy3PtsDimension(
        MemoryGenericElement* element, const zorv::ElementId& modelViewId, double width,
        std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references);

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    double GetValue() const override;
    zorv::Coordinate3d GetTextCoordinate() const override;
};

// The dimension attached to an element (a generic element of a temporary dimension), or null.
const quil::ITemporaryDimension* GetAttachedDimension(const zorv::IElement* element);

} // namespace memory
} // namespace platform
